#pragma once
#include "platform/math/XMath.h"

#include <array>

// The six planes of a view-projection matrix (row vectors, depth 0..1),
// normalised, facing inwards: what a camera can show. Boxes are tested in
// world space against all six, so a box that is cut off only by the near or
// far plane counts as outside, as the rasteriser would clip it away.
class ViewFrustum final
{
public:
    void Set(const XMFLOAT4X4& viewProjection);
    // False only when the box (centre and half extents, world space) lies
    // wholly outside one plane, so none of it can reach the screen.
    bool Intersects(const XMFLOAT3& centre, const XMFLOAT3& extents) const;
    // The world box of a local box under a world matrix (row vectors).
    static void Transform(const XMFLOAT3& centre, const XMFLOAT3& extents, const XMFLOAT4X4& world,
                          XMFLOAT3& worldCentre, XMFLOAT3& worldExtents);

private:
    std::array<XMFLOAT4, 6> m_Planes{};
    bool m_IsSet = false;
};

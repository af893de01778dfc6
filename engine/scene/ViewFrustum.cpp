#include "engine/scene/ViewFrustum.h"

#include <cmath>

void ViewFrustum::Set(const XMFLOAT4X4& m)
{
    // Clip coordinate j of a point is its dot product with column j.
    const auto column = [&m](int j) { return XMFLOAT4(m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]); };
    const XMFLOAT4 x = column(0), y = column(1), z = column(2), w = column(3);
    const auto add = [](const XMFLOAT4& a, const XMFLOAT4& b, float sign)
    { return XMFLOAT4(a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w); };
    m_Planes = {add(w, x, 1), add(w, x, -1), add(w, y, 1), add(w, y, -1), z, add(w, z, -1)};
    for (XMFLOAT4& plane : m_Planes)
    {
        const float length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
        // A degenerate plane (a broken matrix) cuts nothing off.
        plane = length > 1e-20f ? XMFLOAT4(plane.x / length, plane.y / length, plane.z / length, plane.w / length)
                                : XMFLOAT4(0, 0, 0, 1);
    }
    m_IsSet = true;
}

bool ViewFrustum::Intersects(const XMFLOAT3& c, const XMFLOAT3& e) const
{
    if (!m_IsSet)
        return true;
    for (const XMFLOAT4& p : m_Planes)
    {
        const float distance = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
        const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        // A little slack for rounding: a box touching the edge is kept.
        const float slack = 1e-5f * (std::fabs(p.w) + reach) + 1e-6f;
        // A NaN compares false: such a box is kept.
        if (distance + reach < -slack)
            return false;
    }
    return true;
}

void ViewFrustum::Transform(const XMFLOAT3& c, const XMFLOAT3& e, const XMFLOAT4X4& m, XMFLOAT3& worldCentre,
                            XMFLOAT3& worldExtents)
{
    float centre[3], extents[3];
    for (int j = 0; j < 3; ++j)
    {
        centre[j] = c.x * m.m[0][j] + c.y * m.m[1][j] + c.z * m.m[2][j] + m.m[3][j];
        extents[j] = e.x * std::fabs(m.m[0][j]) + e.y * std::fabs(m.m[1][j]) + e.z * std::fabs(m.m[2][j]);
    }
    worldCentre = XMFLOAT3(centre[0], centre[1], centre[2]);
    worldExtents = XMFLOAT3(extents[0], extents[1], extents[2]);
}

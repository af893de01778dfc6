/*
 * Tests whether a box stands between an eye and seven points on a subject. Targets places the
 * points, SegmentCrossesBox clips a segment against an axis-aligned box by slabs, and
 * BoxBlocksSight tries the box's world bounds before testing the exact box in its own space.
 */
#include "engine/graphics/SightTest.h"

#include <algorithm>
#include <cmath>

namespace sight
{
void Targets(const XMFLOAT3& centre, const XMFLOAT3& extents, XMFLOAT3 (&targets)[TargetCount])
{
    // The lowest point stays well above the feet: a line to the feet would
    // touch the floor the subject stands on.
    targets[0] = centre;
    // With a half height of 1, the targets lie 0.6 above and 0.4 below the centre, which keeps the
    // lower one 0.6 clear of the box's floor.
    targets[1] = {centre.x, centre.y + 0.6f * extents.y, centre.z};
    targets[2] = {centre.x, centre.y - 0.4f * extents.y, centre.z};
    targets[3] = {centre.x - 0.8f * extents.x, centre.y, centre.z};
    targets[4] = {centre.x + 0.8f * extents.x, centre.y, centre.z};
    targets[5] = {centre.x, centre.y, centre.z - 0.8f * extents.z};
    targets[6] = {centre.x, centre.y, centre.z + 0.8f * extents.z};
}

bool SegmentCrossesBox(const XMFLOAT3& a, const XMFLOAT3& b, const XMFLOAT3& centre, const XMFLOAT3& extents)
{
    const float from[3] = {a.x - centre.x, a.y - centre.y, a.z - centre.z};
    const float to[3] = {b.x - centre.x, b.y - centre.y, b.z - centre.z};
    const float half[3] = {extents.x, extents.y, extents.z};
    bool bothInside = true;
    // The segment is the parameter range 0 to 1, and each axis narrows it to where the segment
    // lies between that axis's two faces. Take a box at the origin with half extents 1 and a
    // segment from (-3,0,0) to (3,0,0): x narrows the range to 1/3 through 2/3, while y and z do
    // not change along the segment and lie inside their faces, so the range stays open and the
    // segment crosses.
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        bothInside = bothInside && std::fabs(from[i]) <= half[i] && std::fabs(to[i]) <= half[i];
        const float d = to[i] - from[i];
        if (std::fabs(d) < 1e-8f)
        {
            if (std::fabs(from[i]) > half[i])
                return false;
            continue;
        }
        float t0 = (-half[i] - from[i]) / d, t1 = (half[i] - from[i]) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return !bothInside;
}

bool BoxBlocksSight(const XMFLOAT3& centre, const XMFLOAT3& extents, const XMFLOAT4X4& world,
                    const XMFLOAT3& worldCentre, const XMFLOAT3& worldExtents, const XMFLOAT3& eye,
                    const XMFLOAT3 (&targets)[TargetCount])
{
    bool near = false;
    for (const XMFLOAT3& target : targets)
        near = near || SegmentCrossesBox(eye, target, worldCentre, worldExtents);
    if (!near)
        return false;
    // A turned box's world bounds are larger than the box: look again in
    // the box's own space. A matrix without an inverse keeps the bounds' say.
    XMVECTOR determinant;
    const XMMATRIX inverse = XMMatrixInverse(&determinant, XMLoadFloat4x4(&world));
    // A zero determinant leaves no usable inverse, so the hit on the world bounds decides the
    // result.
    if (XMVectorGetX(determinant) == 0.0f)
        return true;
    auto local = [&inverse](const XMFLOAT3& point)
    {
        XMFLOAT3 result;
        XMStoreFloat3(&result, XMVector3TransformCoord(XMLoadFloat3(&point), inverse));
        return result;
    };
    const XMFLOAT3 localEye = local(eye);
    for (const XMFLOAT3& target : targets)
        if (SegmentCrossesBox(localEye, local(target), centre, extents))
            return true;
    return false;
}
}

/*
 * Implements DirectXMath matrix, vector and quaternion functions in plain scalar code over the
 * r[].v[] arrays. Vectors are rows multiplied on the left, so a * b applies a first, and composite
 * builders such as the roll-pitch-yaw and 2-D transformation functions chain their factors in the
 * order they take effect. Determinant and inverse share one double-precision cofactor routine.
 * Quaternions are stored as x, y, z, w with w the scalar part; XMQuaternionMultiply and
 * XMVector3Rotate share one argument order. XMMatrixDecompose turns its normalised rows into a
 * quaternion through XMQuaternionRotationMatrix.
 */
#include "platform/math/XMath.h"

#include <algorithm>

namespace
{
// Row r of m holds the image of basis axis r (the translation when r = 3), which XMMatrixDecompose
// reads as an axis.
XMVECTOR Row(FXMMATRIX m, int r) { return m.r[r]; }

// Axes shorter than this count as collapsed when decomposing.
constexpr float DecomposeEpsilon = 0.0001f;
}

bool XMMatrixIsIdentity(FXMMATRIX m)
{
    // Exact comparison: a product that should be the identity but carries rounding reads as not
    // identity.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.r[r].v[c] != (r == c ? 1.0f : 0.0f))
                return false;
    return true;
}

XMMATRIX XMMatrixMultiply(FXMMATRIX a, CXMMATRIX b)
{
    // A row of the product is b's rows scaled by the row's components and
    // summed, the four columns side by side (one vector operation each);
    // every column adds its products from k = 0 on, as a dot product would.
    XMMATRIX result;
    for (int r = 0; r < 4; ++r)
    {
        float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int k = 0; k < 4; ++k)
        {
            const float scale = a.r[r].v[k];
            for (int c = 0; c < 4; ++c)
                sum[c] += scale * b.r[k].v[c];
        }
        for (int c = 0; c < 4; ++c)
            result.r[r].v[c] = sum[c];
    }
    return result;
}

XMMATRIX XMMatrixTranspose(FXMMATRIX m)
{
    XMMATRIX result;
    // Element (r, c) of the result is element (c, r) of m.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.r[r].v[c] = m.r[c].v[r];
    return result;
}

namespace
{
// Cofactor expansion in double precision: camera matrices with a far plane of
// thousands of units lose too much in float.
double Cofactors(FXMMATRIX m, double inverse[16])
{
    // a holds m row-major: a[4 * r + c] is m.r[r].v[c].
    double a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = m.r[i / 4].v[i % 4];
    // o receives the adjugate in the same layout, so dividing it by the determinant gives the
    // inverse.
    double* o = inverse;
    o[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    o[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    o[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    o[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    o[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    o[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    o[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    o[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    o[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
    o[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    o[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    o[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    o[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
    o[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
    o[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
    o[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
    // Expansion along the first row, where o[4j] is the cofactor of element (0, j). For a diagonal
    // matrix 2, 3, 4, 5 only a[0] * o[0] = 2 * 60 = 120 remains.
    return a[0] * o[0] + a[1] * o[4] + a[2] * o[8] + a[3] * o[12];
}
}

XMVECTOR XMMatrixDeterminant(FXMMATRIX m)
{
    double cofactors[16];
    // The cofactors serve only the determinant here; it is narrowed to float once and copied into
    // all four lanes.
    return XMVectorReplicate(static_cast<float>(Cofactors(m, cofactors)));
}

XMMATRIX XMMatrixInverse(XMVECTOR* pDeterminant, FXMMATRIX m)
{
    double inverse[16];
    const double determinant = Cofactors(m, inverse);
    // Written before the singularity check, so a caller also receives a zero determinant.
    if (pDeterminant)
        *pDeterminant = XMVectorReplicate(static_cast<float>(determinant));
    // Only an exactly zero determinant returns the identity; a tiny nonzero one is still divided
    // by.
    if (determinant == 0.0)
        return XMMatrixIdentity();
    XMMATRIX result;
    for (int i = 0; i < 16; ++i)
        result.r[i / 4].v[i % 4] = static_cast<float>(inverse[i] / determinant);
    return result;
}

XMMATRIX XMMatrixRotationX(float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    // Rows are where the basis axes go: at angle pi/2, s = 1 and c = 0, so y (row 1) becomes (0,
    // 0, 1), the z axis.
    return XMMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

XMMATRIX XMMatrixRotationY(float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    // At pi/2 the x axis (row 0) becomes (0, 0, -1).
    return XMMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

XMMATRIX XMMatrixRotationZ(float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    // At pi/2 the x axis (row 0) becomes (0, 1, 0).
    return XMMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

XMMATRIX XMMatrixRotationQuaternion(FXMVECTOR q)
{
    // The formula assumes q has unit length; other lengths do not give a rotation.
    const float x = q.v[0], y = q.v[1], z = q.v[2], w = q.v[3];
    // The transpose of the usual column-vector matrix, because vectors are rows.
    return XMMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0, //
                    2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0, //
                    2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0, //
                    0, 0, 0, 1);
}

XMMATRIX XMMatrixRotationNormal(FXMVECTOR normalAxis, float angle)
{
    // normalAxis must already be unit length; XMMatrixRotationAxis normalises first.
    return XMMatrixRotationQuaternion(XMQuaternionRotationNormal(normalAxis, angle));
}

XMMATRIX XMMatrixRotationAxis(FXMVECTOR axis, float angle)
{
    return XMMatrixRotationQuaternion(XMQuaternionRotationAxis(axis, angle));
}

XMMATRIX XMMatrixRotationRollPitchYaw(float pitch, float yaw, float roll)
{
    // Row vectors apply left to right: roll about z first, then pitch about x, then yaw about y.
    return XMMatrixRotationZ(roll) * XMMatrixRotationX(pitch) * XMMatrixRotationY(yaw);
}

XMMATRIX XMMatrixRotationRollPitchYawFromVector(FXMVECTOR angles)
{
    // angles holds pitch, yaw and roll in x, y and z.
    return XMMatrixRotationRollPitchYaw(angles.v[0], angles.v[1], angles.v[2]);
}

XMMATRIX XMMatrixAffineTransformation(FXMVECTOR scaling, FXMVECTOR rotationOrigin, FXMVECTOR rotationQuaternion,
                                      GXMVECTOR translation)
{
    XMMATRIX m = XMMatrixScalingFromVector(scaling);
    // The scaling matrix's last row is replaced with the negated origin, giving v * S - o; its w
    // of 1 keeps the row a translation.
    m.r[3] = XMVectorSet(-rotationOrigin.v[0], -rotationOrigin.v[1], -rotationOrigin.v[2], 1.0f);
    m = m * XMMatrixRotationQuaternion(rotationQuaternion);
    // The origin and translation are added after the rotation, so v maps to (v * S - o) * R + o +
    // t.
    m.r[3] = XMVectorSet(m.r[3].v[0] + rotationOrigin.v[0] + translation.v[0],
                         m.r[3].v[1] + rotationOrigin.v[1] + translation.v[1],
                         m.r[3].v[2] + rotationOrigin.v[2] + translation.v[2], 1.0f);
    return m;
}

XMMATRIX XMMatrixAffineTransformation2D(FXMVECTOR scaling, FXMVECTOR rotationOrigin, float rotation,
                                        FXMVECTOR translation)
{
    // The same order as the 3-D version, in the plane: scale, move the rotation origin to 0,
    // rotate about z, then move back and translate.
    return XMMatrixScaling(scaling.v[0], scaling.v[1], 1.0f) *
           XMMatrixTranslation(-rotationOrigin.v[0], -rotationOrigin.v[1], 0) * XMMatrixRotationZ(rotation) *
           XMMatrixTranslation(rotationOrigin.v[0] + translation.v[0], rotationOrigin.v[1] + translation.v[1], 0);
}

XMMATRIX XMMatrixTransformation2D(FXMVECTOR scalingOrigin, float scalingOrientation, FXMVECTOR scaling,
                                  FXMVECTOR rotationOrigin, float rotation, GXMVECTOR translation)
{
    // Scale along axes turned by scalingOrientation about scalingOrigin, then
    // rotate about rotationOrigin, then translate.
    return XMMatrixTranslation(-scalingOrigin.v[0], -scalingOrigin.v[1], 0) * XMMatrixRotationZ(-scalingOrientation) *
           XMMatrixScaling(scaling.v[0], scaling.v[1], 1.0f) * XMMatrixRotationZ(scalingOrientation) *
           XMMatrixTranslation(scalingOrigin.v[0] - rotationOrigin.v[0], scalingOrigin.v[1] - rotationOrigin.v[1], 0) *
           XMMatrixRotationZ(rotation) *
           XMMatrixTranslation(rotationOrigin.v[0] + translation.v[0], rotationOrigin.v[1] + translation.v[1], 0);
}

bool XMMatrixDecompose(XMVECTOR* pScale, XMVECTOR* pRotationQuaternion, XMVECTOR* pTranslation, FXMMATRIX m)
{
    *pTranslation = XMVectorSetW(m.r[3], 1.0f);
    // Rows 0..2 are the scaled axes, and each axis's length is its scale.
    XMVECTOR axes[3];
    float scale[3];
    for (int i = 0; i < 3; ++i)
    {
        axes[i] = XMVectorSetW(Row(m, i), 0.0f);
        scale[i] = XMVectorGetX(XMVector3Length(axes[i]));
    }
    *pScale = XMVectorSet(scale[0], scale[1], scale[2], 0.0f);
    for (int i = 0; i < 3; ++i)
    {
        // Written as !(>=) so that a NaN length fails too. On failure pScale and pTranslation are
        // already set, but the rotation is not.
        if (!(scale[i] >= DecomposeEpsilon))
            return false;
        axes[i] = XMVectorScale(axes[i], 1.0f / scale[i]);
    }
    // The normalised axes as the rows of a pure rotation, provided the input had no shear.
    XMMATRIX rotation(axes[0], axes[1], axes[2], XMVectorSet(0, 0, 0, 1));
    float determinant = XMVectorGetX(XMMatrixDeterminant(rotation));
    if (determinant < 0.0f)
    {
        // A mirror: fold it into the largest scale so the rest is a rotation.
        const int largest = static_cast<int>(std::max_element(scale, scale + 3) - scale);
        // For scales 1, 3, 2 with a mirror, the y scale becomes -3 and row 1 is negated, which
        // makes the determinant positive.
        scale[largest] = -scale[largest];
        rotation.r[largest] = XMVectorNegate(rotation.r[largest]);
        // The negation flipped w as well; it goes back to 0 so the row stays a direction.
        rotation.r[largest].v[3] = 0.0f;
        determinant = -determinant;
        *pScale = XMVectorSet(scale[0], scale[1], scale[2], 0.0f);
    }
    // Sheared axes: the normalised rows do not form a rotation.
    if ((determinant - 1.0f) * (determinant - 1.0f) > DecomposeEpsilon)
        return false;
    *pRotationQuaternion = XMQuaternionRotationMatrix(rotation);
    // Reached only when (det - 1) squared is within DecomposeEpsilon: det 0.995 gives 0.000025 and
    // passes, while 0.98 gives 0.0004 and fails.
    return true;
}

XMMATRIX XMMatrixLookToLH(FXMVECTOR eye, FXMVECTOR direction, FXMVECTOR up)
{
    // Left-handed: z points along direction, x = up × z and y = z × x, all unit length.
    const XMVECTOR zAxis = XMVector3Normalize(direction);
    const XMVECTOR xAxis = XMVector3Normalize(XMVector3Cross(up, zAxis));
    const XMVECTOR yAxis = XMVector3Cross(zAxis, xAxis);
    // Each axis dotted with the eye and negated moves the eye to the origin. With eye (0, 0, -5),
    // direction (0, 0, 1) and up (0, 1, 0), the axes are x, y and z unchanged and dz = 5, so the
    // world origin lands at view z 5.
    const float dx = -XMVectorGetX(XMVector3Dot(xAxis, eye));
    const float dy = -XMVectorGetX(XMVector3Dot(yAxis, eye));
    const float dz = -XMVectorGetX(XMVector3Dot(zAxis, eye));
    // The axes go in as columns, the transpose of the rotation, so v is projected onto each axis.
    return XMMATRIX(xAxis.v[0], yAxis.v[0], zAxis.v[0], 0, //
                    xAxis.v[1], yAxis.v[1], zAxis.v[1], 0, //
                    xAxis.v[2], yAxis.v[2], zAxis.v[2], 0, //
                    dx, dy, dz, 1);
}

XMMATRIX XMMatrixLookAtLH(FXMVECTOR eye, FXMVECTOR focus, FXMVECTOR up)
{
    // The focus point becomes the direction from the eye to it.
    return XMMatrixLookToLH(eye, XMVectorSubtract(focus, eye), up);
}

XMMATRIX XMMatrixPerspectiveFovLH(float fovAngleY, float aspectRatio, float nearZ, float farZ)
{
    // The cotangent of half the vertical field of view; width divides it by the aspect ratio.
    const float height = std::cos(0.5f * fovAngleY) / std::sin(0.5f * fovAngleY);
    const float width = height / aspectRatio;
    // Depth is z' = z * range - range * nearZ with w' = z, so z' / w' is 0 at nearZ and 1 at farZ.
    // With near 1 and far 100, range is 100/99, and z = 100 gives 100 * 100/99 - 100/99 = 100 =
    // w'.
    const float range = farZ / (farZ - nearZ);
    return XMMATRIX(width, 0, 0, 0, 0, height, 0, 0, 0, 0, range, 1, 0, 0, -range * nearZ, 0);
}

XMMATRIX XMMatrixPerspectiveLH(float viewWidth, float viewHeight, float nearZ, float farZ)
{
    // 2 * nearZ over the view size matches the cotangent scale for a view of that width at nearZ.
    const float twoNear = nearZ + nearZ;
    const float range = farZ / (farZ - nearZ);
    return XMMATRIX(twoNear / viewWidth, 0, 0, 0, 0, twoNear / viewHeight, 0, 0, 0, 0, range, 1, 0, 0, -range * nearZ,
                    0);
}

XMMATRIX XMMatrixOrthographicLH(float viewWidth, float viewHeight, float nearZ, float farZ)
{
    // Maps nearZ to 0 and farZ to 1 linearly; w stays 1.
    const float range = 1.0f / (farZ - nearZ);
    return XMMATRIX(2.0f / viewWidth, 0, 0, 0, 0, 2.0f / viewHeight, 0, 0, 0, 0, range, 0, 0, 0, -range * nearZ, 1);
}

XMMATRIX XMMatrixOrthographicOffCenterLH(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    const float width = 1.0f / (right - left);
    const float height = 1.0f / (top - bottom);
    const float range = 1.0f / (farZ - nearZ);
    // x = left gives 2 * left / (right - left) - (left + right) / (right - left) = -1, and x =
    // right gives 1; y runs likewise from bottom to top.
    return XMMATRIX(width + width, 0, 0, 0, 0, height + height, 0, 0, 0, 0, range, 0, -(left + right) * width,
                    -(top + bottom) * height, -range * nearZ, 1);
}

XMVECTOR XMVector4Transform(FXMVECTOR v, FXMMATRIX m)
{
    XMVECTOR result;
    // v as a row times m: component c is v dotted with column c.
    for (int c = 0; c < 4; ++c)
        result.v[c] = v.v[0] * m.r[0].v[c] + v.v[1] * m.r[1].v[c] + v.v[2] * m.r[2].v[c] + v.v[3] * m.r[3].v[c];
    return result;
}

XMVECTOR XMVector2Transform(FXMVECTOR v, FXMMATRIX m)
{
    // The 2-D vector as a point (z = 0, w = 1), so the translation applies.
    return XMVector4Transform(XMVectorSet(v.v[0], v.v[1], 0, 1), m);
}

XMVECTOR XMVector2TransformCoord(FXMVECTOR v, FXMMATRIX m)
{
    const XMVECTOR t = XMVector2Transform(v, m);
    return XMVectorScale(t, 1.0f / t.v[3]);
}

XMVECTOR XMVector2TransformNormal(FXMVECTOR v, FXMMATRIX m)
{
    // With w = 0 the vector is a direction, so the translation row drops out.
    return XMVector4Transform(XMVectorSet(v.v[0], v.v[1], 0, 0), m);
}

XMVECTOR XMVector3Transform(FXMVECTOR v, FXMMATRIX m)
{
    return XMVector4Transform(XMVectorSet(v.v[0], v.v[1], v.v[2], 1), m);
}

XMVECTOR XMVector3TransformCoord(FXMVECTOR v, FXMMATRIX m)
{
    const XMVECTOR t = XMVector3Transform(v, m);
    // The homogeneous divide, as after a projection; dividing all four lanes leaves w at 1.
    return XMVectorScale(t, 1.0f / t.v[3]);
}

XMVECTOR XMVector3TransformNormal(FXMVECTOR v, FXMMATRIX m)
{
    // w = 0, so the translation is ignored.
    return XMVector4Transform(XMVectorSet(v.v[0], v.v[1], v.v[2], 0), m);
}

XMVECTOR XMQuaternionMultiply(FXMVECTOR q1, FXMVECTOR q2)
{
    // Hamilton product a b with a = q2, b = q1.
    const float ax = q2.v[0], ay = q2.v[1], az = q2.v[2], aw = q2.v[3];
    const float bx = q1.v[0], by = q1.v[1], bz = q1.v[2], bw = q1.v[3];
    // Because Mul(x, y) = y x, rotating by Mul(q1, q2) through XMVector3Rotate turns by q1 first
    // and then by q2.
    return XMVectorSet(aw * bx + ax * bw + ay * bz - az * by, //
                       aw * by - ax * bz + ay * bw + az * bx, //
                       aw * bz + ax * by - ay * bx + az * bw, //
                       aw * bw - ax * bx - ay * by - az * bz);
}

XMVECTOR XMQuaternionInverse(FXMVECTOR q)
{
    const float lengthSq = XMVectorGetX(XMVector4LengthSq(q));
    // A near-zero length returns the zero quaternion instead of dividing; a unit q gives back its
    // conjugate.
    if (lengthSq <= 1.192092896e-7f)
        return XMVectorZero();
    return XMVectorScale(XMQuaternionConjugate(q), 1.0f / lengthSq);
}

XMVECTOR XMQuaternionRotationNormal(FXMVECTOR normalAxis, float angle)
{
    const float s = std::sin(0.5f * angle);
    // Half-angle form: sine and cosine of angle / 2.
    return XMVectorSet(normalAxis.v[0] * s, normalAxis.v[1] * s, normalAxis.v[2] * s, std::cos(0.5f * angle));
}

XMVECTOR XMQuaternionRotationAxis(FXMVECTOR axis, float angle)
{
    return XMQuaternionRotationNormal(XMVector3Normalize(axis), angle);
}

XMVECTOR XMQuaternionRotationRollPitchYaw(float pitch, float yaw, float roll)
{
    const XMVECTOR qx = XMQuaternionRotationNormal(XMVectorSet(1, 0, 0, 0), pitch);
    const XMVECTOR qy = XMQuaternionRotationNormal(XMVectorSet(0, 1, 0, 0), yaw);
    const XMVECTOR qz = XMQuaternionRotationNormal(XMVectorSet(0, 0, 1, 0), roll);
    // Roll, then pitch, then yaw, the same order as XMMatrixRotationRollPitchYaw.
    return XMQuaternionMultiply(XMQuaternionMultiply(qz, qx), qy);
}

XMVECTOR XMQuaternionRotationRollPitchYawFromVector(FXMVECTOR angles)
{
    return XMQuaternionRotationRollPitchYaw(angles.v[0], angles.v[1], angles.v[2]);
}

XMVECTOR XMQuaternionRotationMatrix(FXMMATRIX m)
{
    // m[r][c] of a row-vector matrix is element (c, r) of the column-vector
    // one. Branch on the diagonal so the component we divide by is large.
    const float m00 = m.r[0].v[0], m01 = m.r[0].v[1], m02 = m.r[0].v[2];
    const float m10 = m.r[1].v[0], m11 = m.r[1].v[1], m12 = m.r[1].v[2];
    const float m20 = m.r[2].v[0], m21 = m.r[2].v[1], m22 = m.r[2].v[2];
    // Each branch's t is four times the square of the largest component. For the identity, m22 = 1
    // and m00 + m11 = 2 take the last branch, with t = 4 and s = 0.25, giving (0, 0, 0, 1).
    if (m22 <= 0.0f)
    {
        if (m00 - m11 >= 0.0f)
        {
            const float t = 1.0f + m00 - m11 - m22;
            const float s = 0.5f / std::sqrt(t);
            return XMVectorSet(t * s, (m01 + m10) * s, (m20 + m02) * s, (m12 - m21) * s);
        }
        const float t = 1.0f - m00 + m11 - m22;
        const float s = 0.5f / std::sqrt(t);
        return XMVectorSet((m01 + m10) * s, t * s, (m12 + m21) * s, (m20 - m02) * s);
    }
    if (m00 + m11 <= 0.0f)
    {
        const float t = 1.0f - m00 - m11 + m22;
        const float s = 0.5f / std::sqrt(t);
        return XMVectorSet((m20 + m02) * s, (m12 + m21) * s, t * s, (m01 - m10) * s);
    }
    const float t = 1.0f + m00 + m11 + m22;
    const float s = 0.5f / std::sqrt(t);
    return XMVectorSet((m12 - m21) * s, (m20 - m02) * s, (m01 - m10) * s, t * s);
}

XMVECTOR XMQuaternionSlerp(FXMVECTOR q0, FXMVECTOR q1, float t)
{
    float cosOmega = XMVectorGetX(XMQuaternionDot(q0, q1));
    XMVECTOR target = q1;
    // q and -q are the same rotation, so flipping one takes the shorter arc.
    if (cosOmega < 0.0f)
    {
        cosOmega = -cosOmega;
        target = XMVectorNegate(q1);
    }
    float s0 = 1.0f - t, s1 = t;
    // Near-parallel quaternions skip the sine weights, whose sinOmega divisor nears 0, and keep
    // the linear weights 1 - t and t.
    if (cosOmega < 1.0f - 0.00001f)
    {
        const float sinOmega = std::sqrt(1.0f - cosOmega * cosOmega);
        const float omega = std::atan2(sinOmega, cosOmega);
        s0 = std::sin((1.0f - t) * omega) / sinOmega;
        s1 = std::sin(t * omega) / sinOmega;
    }
    return XMVectorAdd(XMVectorScale(q0, s0), XMVectorScale(target, s1));
}

// The axis is q's vector part, not normalised, of length sin(angle / 2); the clamp keeps acos in
// its domain when w drifts past ±1. q = (0, 0, 0.7071, 0.7071) gives an angle of pi/2.
void XMQuaternionToAxisAngle(XMVECTOR* pAxis, float* pAngle, FXMVECTOR q)
{
    *pAxis = XMVectorSet(q.v[0], q.v[1], q.v[2], 0.0f);
    *pAngle = 2.0f * std::acos(std::clamp(q.v[3], -1.0f, 1.0f));
}

XMVECTOR XMVector3Rotate(FXMVECTOR v, FXMVECTOR q)
{
    // q v q* as Hamilton products.
    const XMVECTOR pure = XMVectorSet(v.v[0], v.v[1], v.v[2], 0.0f);
    // Mul(conj q, pure) is pure q*, and multiplying by q on that side gives q v q*.
    return XMQuaternionMultiply(XMQuaternionMultiply(XMQuaternionConjugate(q), pure), q);
}

XMVECTOR XMVector3InverseRotate(FXMVECTOR v, FXMVECTOR q)
{
    const XMVECTOR pure = XMVectorSet(v.v[0], v.v[1], v.v[2], 0.0f);
    // The reverse order, q* v q, undoes XMVector3Rotate with the same q.
    return XMQuaternionMultiply(XMQuaternionMultiply(q, pure), XMQuaternionConjugate(q));
}

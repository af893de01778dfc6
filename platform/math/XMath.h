#pragma once
// Vector, quaternion and matrix math with the conventions the engine was
// written against: row vectors (v' = v * M), row-major 4 x 4 matrices with the
// translation in row 3, a left-handed space, quaternions stored (x, y, z, w),
// XMQuaternionMultiply(a, b) meaning "rotate by a, then by b", and
// roll-pitch-yaw angles applied roll (z) first, then pitch (x), then yaw (y).
//
// Storage types (XMFLOAT*) are plain structs for members and files; XMVECTOR
// and XMMATRIX are the working types the functions take and return.

#include <cmath>
#include <cstdint>

constexpr float XM_PI = 3.141592654f;
constexpr float XM_2PI = 6.283185307f;
constexpr float XM_1DIVPI = 0.318309886f;
constexpr float XM_1DIV2PI = 0.159154943f;
constexpr float XM_PIDIV2 = 1.570796327f;
constexpr float XM_PIDIV4 = 0.785398163f;

constexpr float XMConvertToRadians(float degrees) { return degrees * (XM_PI / 180.0f); }
constexpr float XMConvertToDegrees(float radians) { return radians * (180.0f / XM_PI); }

inline void XMScalarSinCos(float* pSin, float* pCos, float value)
{
    *pSin = std::sin(value);
    *pCos = std::cos(value);
}

// ---- storage types ----------------------------------------------------------

struct XMFLOAT2
{
    float x = 0.0f;
    float y = 0.0f;
    constexpr XMFLOAT2() = default;
    constexpr XMFLOAT2(float x_, float y_) : x(x_), y(y_) {}
    explicit XMFLOAT2(const float* p) : x(p[0]), y(p[1]) {}
    constexpr bool operator==(const XMFLOAT2&) const = default;
};

struct XMFLOAT3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    constexpr XMFLOAT3() = default;
    constexpr XMFLOAT3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit XMFLOAT3(const float* p) : x(p[0]), y(p[1]), z(p[2]) {}
    constexpr bool operator==(const XMFLOAT3&) const = default;
};

struct XMFLOAT4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    constexpr XMFLOAT4() = default;
    constexpr XMFLOAT4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit XMFLOAT4(const float* p) : x(p[0]), y(p[1]), z(p[2]), w(p[3]) {}
    constexpr bool operator==(const XMFLOAT4&) const = default;
};

struct XMINT2
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    constexpr XMINT2() = default;
    constexpr XMINT2(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}
    constexpr bool operator==(const XMINT2&) const = default;
};

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
// Row-major: m[row][column], _RC with 1-based row and column. The
// translation of a transform sits in _41, _42, _43.
struct XMFLOAT4X4
{
    union
    {
        struct
        {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
    constexpr XMFLOAT4X4() : m{} {}
    constexpr XMFLOAT4X4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                         float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
        : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
    {
    }
    explicit XMFLOAT4X4(const float* p)
    {
        for (int i = 0; i < 16; ++i)
            m[i / 4][i % 4] = p[i];
    }
    float operator()(int row, int column) const { return m[row][column]; }
    float& operator()(int row, int column) { return m[row][column]; }
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// ---- working types ---------------------------------------------------------

struct alignas(16) XMVECTOR
{
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float operator[](int i) const { return v[i]; }
    float& operator[](int i) { return v[i]; }
};
using FXMVECTOR = const XMVECTOR;
using GXMVECTOR = const XMVECTOR;
using HXMVECTOR = const XMVECTOR;
using CXMVECTOR = const XMVECTOR&;

struct alignas(16) XMMATRIX
{
    XMVECTOR r[4];
    XMMATRIX() = default;
    XMMATRIX(const XMVECTOR& r0, const XMVECTOR& r1, const XMVECTOR& r2, const XMVECTOR& r3) : r{r0, r1, r2, r3} {}
    XMMATRIX(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
             float m21, float m22, float m23, float m30, float m31, float m32, float m33)
        : r{{{m00, m01, m02, m03}}, {{m10, m11, m12, m13}}, {{m20, m21, m22, m23}}, {{m30, m31, m32, m33}}}
    {
    }
    float operator()(int row, int column) const { return r[row].v[column]; }
    float& operator()(int row, int column) { return r[row].v[column]; }
};
using FXMMATRIX = const XMMATRIX&;
using CXMMATRIX = const XMMATRIX&;

// ---- vectors ---------------------------------------------------------------

inline XMVECTOR XMVectorSet(float x, float y, float z, float w) { return XMVECTOR{{x, y, z, w}}; }
inline XMVECTOR XMVectorZero() { return XMVECTOR{}; }
inline XMVECTOR XMVectorReplicate(float value) { return XMVECTOR{{value, value, value, value}}; }
inline XMVECTOR XMVectorSplatOne() { return XMVectorReplicate(1.0f); }
inline XMVECTOR XMVectorSplatX(FXMVECTOR v) { return XMVectorReplicate(v.v[0]); }
inline XMVECTOR XMVectorSplatY(FXMVECTOR v) { return XMVectorReplicate(v.v[1]); }
inline XMVECTOR XMVectorSplatZ(FXMVECTOR v) { return XMVectorReplicate(v.v[2]); }
inline XMVECTOR XMVectorSplatW(FXMVECTOR v) { return XMVectorReplicate(v.v[3]); }
inline float XMVectorGetX(FXMVECTOR v) { return v.v[0]; }
inline float XMVectorGetY(FXMVECTOR v) { return v.v[1]; }
inline float XMVectorGetZ(FXMVECTOR v) { return v.v[2]; }
inline float XMVectorGetW(FXMVECTOR v) { return v.v[3]; }
inline XMVECTOR XMVectorSetX(XMVECTOR v, float x)
{
    v.v[0] = x;
    return v;
}
inline XMVECTOR XMVectorSetY(XMVECTOR v, float y)
{
    v.v[1] = y;
    return v;
}
inline XMVECTOR XMVectorSetZ(XMVECTOR v, float z)
{
    v.v[2] = z;
    return v;
}
inline XMVECTOR XMVectorSetW(XMVECTOR v, float w)
{
    v.v[3] = w;
    return v;
}

inline XMVECTOR XMVectorAdd(FXMVECTOR a, FXMVECTOR b)
{
    return XMVECTOR{{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}
inline XMVECTOR XMVectorSubtract(FXMVECTOR a, FXMVECTOR b)
{
    return XMVECTOR{{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}};
}
inline XMVECTOR XMVectorMultiply(FXMVECTOR a, FXMVECTOR b)
{
    return XMVECTOR{{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}};
}
inline XMVECTOR XMVectorDivide(FXMVECTOR a, FXMVECTOR b)
{
    return XMVECTOR{{a.v[0] / b.v[0], a.v[1] / b.v[1], a.v[2] / b.v[2], a.v[3] / b.v[3]}};
}
inline XMVECTOR XMVectorMultiplyAdd(FXMVECTOR a, FXMVECTOR b, FXMVECTOR c)
{
    return XMVectorAdd(XMVectorMultiply(a, b), c);
}
inline XMVECTOR XMVectorScale(FXMVECTOR v, float s)
{
    return XMVECTOR{{v.v[0] * s, v.v[1] * s, v.v[2] * s, v.v[3] * s}};
}
inline XMVECTOR XMVectorNegate(FXMVECTOR v) { return XMVECTOR{{-v.v[0], -v.v[1], -v.v[2], -v.v[3]}}; }
inline XMVECTOR XMVectorAbs(FXMVECTOR v)
{
    return XMVECTOR{{std::fabs(v.v[0]), std::fabs(v.v[1]), std::fabs(v.v[2]), std::fabs(v.v[3])}};
}
inline XMVECTOR XMVectorMin(FXMVECTOR a, FXMVECTOR b)
{
    return XMVECTOR{
        {std::fmin(a.v[0], b.v[0]), std::fmin(a.v[1], b.v[1]), std::fmin(a.v[2], b.v[2]), std::fmin(a.v[3], b.v[3])}};
}
inline XMVECTOR XMVectorMax(FXMVECTOR a, FXMVECTOR b)
{
    return XMVECTOR{
        {std::fmax(a.v[0], b.v[0]), std::fmax(a.v[1], b.v[1]), std::fmax(a.v[2], b.v[2]), std::fmax(a.v[3], b.v[3])}};
}
inline XMVECTOR XMVectorClamp(FXMVECTOR v, FXMVECTOR lo, FXMVECTOR hi) { return XMVectorMin(XMVectorMax(v, lo), hi); }
inline XMVECTOR XMVectorSaturate(FXMVECTOR v) { return XMVectorClamp(v, XMVectorZero(), XMVectorSplatOne()); }
// a + t (b - a), per component.
inline XMVECTOR XMVectorLerp(FXMVECTOR a, FXMVECTOR b, float t)
{
    return XMVectorAdd(a, XMVectorScale(XMVectorSubtract(b, a), t));
}
inline XMVECTOR XMVectorLerpV(FXMVECTOR a, FXMVECTOR b, FXMVECTOR t)
{
    return XMVectorAdd(a, XMVectorMultiply(XMVectorSubtract(b, a), t));
}
inline bool XMVector3Equal(FXMVECTOR a, FXMVECTOR b)
{
    return a.v[0] == b.v[0] && a.v[1] == b.v[1] && a.v[2] == b.v[2];
}
inline bool XMVector4Equal(FXMVECTOR a, FXMVECTOR b) { return XMVector3Equal(a, b) && a.v[3] == b.v[3]; }
inline bool XMVector3NearEqual(FXMVECTOR a, FXMVECTOR b, FXMVECTOR epsilon)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.v[i] - b.v[i]) <= epsilon.v[i]))
            return false;
    return true;
}

inline XMVECTOR operator+(FXMVECTOR v) { return v; }
inline XMVECTOR operator-(FXMVECTOR v) { return XMVectorNegate(v); }
inline XMVECTOR operator+(FXMVECTOR a, FXMVECTOR b) { return XMVectorAdd(a, b); }
inline XMVECTOR operator-(FXMVECTOR a, FXMVECTOR b) { return XMVectorSubtract(a, b); }
inline XMVECTOR operator*(FXMVECTOR a, FXMVECTOR b) { return XMVectorMultiply(a, b); }
inline XMVECTOR operator/(FXMVECTOR a, FXMVECTOR b) { return XMVectorDivide(a, b); }
inline XMVECTOR operator*(FXMVECTOR v, float s) { return XMVectorScale(v, s); }
inline XMVECTOR operator*(float s, FXMVECTOR v) { return XMVectorScale(v, s); }
inline XMVECTOR operator/(FXMVECTOR v, float s) { return XMVectorScale(v, 1.0f / s); }
inline XMVECTOR& operator+=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorAdd(a, b); }
inline XMVECTOR& operator-=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorSubtract(a, b); }
inline XMVECTOR& operator*=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorMultiply(a, b); }
inline XMVECTOR& operator*=(XMVECTOR& a, float s) { return a = XMVectorScale(a, s); }
inline XMVECTOR& operator/=(XMVECTOR& a, float s) { return a = XMVectorScale(a, 1.0f / s); }

// Dot products and lengths come back replicated into every component.
inline XMVECTOR XMVector2Dot(FXMVECTOR a, FXMVECTOR b) { return XMVectorReplicate(a.v[0] * b.v[0] + a.v[1] * b.v[1]); }
inline XMVECTOR XMVector3Dot(FXMVECTOR a, FXMVECTOR b)
{
    return XMVectorReplicate(a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2]);
}
inline XMVECTOR XMVector4Dot(FXMVECTOR a, FXMVECTOR b)
{
    return XMVectorReplicate(a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2] + a.v[3] * b.v[3]);
}
inline XMVECTOR XMVector2LengthSq(FXMVECTOR v) { return XMVector2Dot(v, v); }
inline XMVECTOR XMVector3LengthSq(FXMVECTOR v) { return XMVector3Dot(v, v); }
inline XMVECTOR XMVector4LengthSq(FXMVECTOR v) { return XMVector4Dot(v, v); }
inline XMVECTOR XMVector2Length(FXMVECTOR v) { return XMVectorReplicate(std::sqrt(v.v[0] * v.v[0] + v.v[1] * v.v[1])); }
inline XMVECTOR XMVector3Length(FXMVECTOR v) { return XMVectorReplicate(std::sqrt(XMVectorGetX(XMVector3Dot(v, v)))); }
inline XMVECTOR XMVector4Length(FXMVECTOR v) { return XMVectorReplicate(std::sqrt(XMVectorGetX(XMVector4Dot(v, v)))); }
// A zero-length vector normalises to zero rather than to NaNs.
inline XMVECTOR XMVector2Normalize(FXMVECTOR v)
{
    const float length = XMVectorGetX(XMVector2Length(v));
    return length > 0.0f ? XMVectorScale(v, 1.0f / length) : XMVectorZero();
}
inline XMVECTOR XMVector3Normalize(FXMVECTOR v)
{
    const float length = XMVectorGetX(XMVector3Length(v));
    return length > 0.0f ? XMVectorScale(v, 1.0f / length) : XMVectorZero();
}
inline XMVECTOR XMVector4Normalize(FXMVECTOR v)
{
    const float length = XMVectorGetX(XMVector4Length(v));
    return length > 0.0f ? XMVectorScale(v, 1.0f / length) : XMVectorZero();
}
inline XMVECTOR XMVector3Cross(FXMVECTOR a, FXMVECTOR b)
{
    return XMVECTOR{{a.v[1] * b.v[2] - a.v[2] * b.v[1], a.v[2] * b.v[0] - a.v[0] * b.v[2],
                     a.v[0] * b.v[1] - a.v[1] * b.v[0], 0.0f}};
}

// ---- loads and stores ------------------------------------------------------

inline XMVECTOR XMLoadFloat2(const XMFLOAT2* p) { return XMVECTOR{{p->x, p->y, 0.0f, 0.0f}}; }
inline XMVECTOR XMLoadFloat3(const XMFLOAT3* p) { return XMVECTOR{{p->x, p->y, p->z, 0.0f}}; }
inline XMVECTOR XMLoadFloat4(const XMFLOAT4* p) { return XMVECTOR{{p->x, p->y, p->z, p->w}}; }
inline void XMStoreFloat2(XMFLOAT2* p, FXMVECTOR v) { *p = XMFLOAT2(v.v[0], v.v[1]); }
inline void XMStoreFloat3(XMFLOAT3* p, FXMVECTOR v) { *p = XMFLOAT3(v.v[0], v.v[1], v.v[2]); }
inline void XMStoreFloat4(XMFLOAT4* p, FXMVECTOR v) { *p = XMFLOAT4(v.v[0], v.v[1], v.v[2], v.v[3]); }
inline XMMATRIX XMLoadFloat4x4(const XMFLOAT4X4* p)
{
    XMMATRIX m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.r[r].v[c] = p->m[r][c];
    return m;
}
inline void XMStoreFloat4x4(XMFLOAT4X4* p, FXMMATRIX m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            p->m[r][c] = m.r[r].v[c];
}

// ---- matrices --------------------------------------------------------------

inline XMMATRIX XMMatrixIdentity() { return XMMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1); }
inline XMMATRIX XMMatrixSet(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                            float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
{
    return XMMATRIX(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
}
bool XMMatrixIsIdentity(FXMMATRIX m);

// a * b: with row vectors, a is applied first.
XMMATRIX XMMatrixMultiply(FXMMATRIX a, CXMMATRIX b);
XMMATRIX XMMatrixTranspose(FXMMATRIX m);
XMVECTOR XMMatrixDeterminant(FXMMATRIX m);
// A singular matrix (determinant 0) gives the identity and a determinant of 0.
XMMATRIX XMMatrixInverse(XMVECTOR* pDeterminant, FXMMATRIX m);

inline XMMATRIX operator*(FXMMATRIX a, CXMMATRIX b) { return XMMatrixMultiply(a, b); }
inline XMMATRIX& operator*=(XMMATRIX& a, CXMMATRIX b) { return a = XMMatrixMultiply(a, b); }

inline XMMATRIX XMMatrixTranslation(float x, float y, float z)
{
    return XMMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}
inline XMMATRIX XMMatrixTranslationFromVector(FXMVECTOR v) { return XMMatrixTranslation(v.v[0], v.v[1], v.v[2]); }
inline XMMATRIX XMMatrixScaling(float x, float y, float z)
{
    return XMMATRIX(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
}
inline XMMATRIX XMMatrixScalingFromVector(FXMVECTOR v) { return XMMatrixScaling(v.v[0], v.v[1], v.v[2]); }
// Angles in radians, clockwise seen from the positive end of the axis in this
// left-handed space: about y by +90 degrees, (1, 0, 0) goes to (0, 0, -1).
XMMATRIX XMMatrixRotationX(float angle);
XMMATRIX XMMatrixRotationY(float angle);
XMMATRIX XMMatrixRotationZ(float angle);
XMMATRIX XMMatrixRotationQuaternion(FXMVECTOR quaternion);
XMMATRIX XMMatrixRotationNormal(FXMVECTOR normalAxis, float angle);
XMMATRIX XMMatrixRotationAxis(FXMVECTOR axis, float angle);
// Roll about z, then pitch about x, then yaw about y.
XMMATRIX XMMatrixRotationRollPitchYaw(float pitch, float yaw, float roll);
XMMATRIX XMMatrixRotationRollPitchYawFromVector(FXMVECTOR angles);
// Scaling * rotation about the origin point * translation.
XMMATRIX XMMatrixAffineTransformation(FXMVECTOR scaling, FXMVECTOR rotationOrigin, FXMVECTOR rotationQuaternion,
                                      GXMVECTOR translation);
XMMATRIX XMMatrixAffineTransformation2D(FXMVECTOR scaling, FXMVECTOR rotationOrigin, float rotation,
                                        FXMVECTOR translation);
XMMATRIX XMMatrixTransformation2D(FXMVECTOR scalingOrigin, float scalingOrientation, FXMVECTOR scaling,
                                  FXMVECTOR rotationOrigin, float rotation, GXMVECTOR translation);
// Splits an affine matrix into scale, rotation quaternion and translation.
// False (outputs partly written) when a scale is near zero or the axes are
// not perpendicular: such a matrix has no scale-rotation-translation form.
bool XMMatrixDecompose(XMVECTOR* pScale, XMVECTOR* pRotationQuaternion, XMVECTOR* pTranslation, FXMMATRIX m);

XMMATRIX XMMatrixLookToLH(FXMVECTOR eye, FXMVECTOR direction, FXMVECTOR up);
XMMATRIX XMMatrixLookAtLH(FXMVECTOR eye, FXMVECTOR focus, FXMVECTOR up);
// Depth maps to 0 at the near plane and 1 at the far plane.
XMMATRIX XMMatrixPerspectiveFovLH(float fovAngleY, float aspectRatio, float nearZ, float farZ);
XMMATRIX XMMatrixPerspectiveLH(float viewWidth, float viewHeight, float nearZ, float farZ);
XMMATRIX XMMatrixOrthographicLH(float viewWidth, float viewHeight, float nearZ, float farZ);
XMMATRIX XMMatrixOrthographicOffCenterLH(float left, float right, float bottom, float top, float nearZ, float farZ);

// ---- transforming vectors --------------------------------------------------

// (x, y, 0, 1) * m, all four components kept.
XMVECTOR XMVector2Transform(FXMVECTOR v, FXMMATRIX m);
// (x, y, 0, 1) * m divided by w.
XMVECTOR XMVector2TransformCoord(FXMVECTOR v, FXMMATRIX m);
XMVECTOR XMVector2TransformNormal(FXMVECTOR v, FXMMATRIX m);
// (x, y, z, 1) * m, all four components kept.
XMVECTOR XMVector3Transform(FXMVECTOR v, FXMMATRIX m);
// (x, y, z, 1) * m divided by w: a point.
XMVECTOR XMVector3TransformCoord(FXMVECTOR v, FXMMATRIX m);
// (x, y, z, 0) * m: a direction, translation ignored.
XMVECTOR XMVector3TransformNormal(FXMVECTOR v, FXMMATRIX m);
XMVECTOR XMVector4Transform(FXMVECTOR v, FXMMATRIX m);

// ---- quaternions (x, y, z, w) ----------------------------------------------

inline XMVECTOR XMQuaternionIdentity() { return XMVectorSet(0, 0, 0, 1); }
inline XMVECTOR XMQuaternionConjugate(FXMVECTOR q) { return XMVectorSet(-q.v[0], -q.v[1], -q.v[2], q.v[3]); }
inline XMVECTOR XMQuaternionDot(FXMVECTOR a, FXMVECTOR b) { return XMVector4Dot(a, b); }
inline XMVECTOR XMQuaternionLength(FXMVECTOR q) { return XMVector4Length(q); }
inline XMVECTOR XMQuaternionLengthSq(FXMVECTOR q) { return XMVector4LengthSq(q); }
inline XMVECTOR XMQuaternionNormalize(FXMVECTOR q) { return XMVector4Normalize(q); }
inline bool XMQuaternionIsIdentity(FXMVECTOR q) { return q.v[0] == 0 && q.v[1] == 0 && q.v[2] == 0 && q.v[3] == 1; }
// The rotation q1 followed by q2 (the Hamilton product q2 q1).
XMVECTOR XMQuaternionMultiply(FXMVECTOR q1, FXMVECTOR q2);
// Conjugate over squared length; a zero quaternion gives zero.
XMVECTOR XMQuaternionInverse(FXMVECTOR q);
XMVECTOR XMQuaternionRotationNormal(FXMVECTOR normalAxis, float angle);
XMVECTOR XMQuaternionRotationAxis(FXMVECTOR axis, float angle);
// Roll about z, then pitch about x, then yaw about y.
XMVECTOR XMQuaternionRotationRollPitchYaw(float pitch, float yaw, float roll);
XMVECTOR XMQuaternionRotationRollPitchYawFromVector(FXMVECTOR angles);
XMVECTOR XMQuaternionRotationMatrix(FXMMATRIX m);
// Spherical interpolation along the shorter arc; nearly equal inputs are
// blended linearly.
XMVECTOR XMQuaternionSlerp(FXMVECTOR q0, FXMVECTOR q1, float t);
void XMQuaternionToAxisAngle(XMVECTOR* pAxis, float* pAngle, FXMVECTOR q);

// v rotated by q, and by the inverse of q.
XMVECTOR XMVector3Rotate(FXMVECTOR v, FXMVECTOR q);
XMVECTOR XMVector3InverseRotate(FXMVECTOR v, FXMVECTOR q);

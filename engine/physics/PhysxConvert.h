/*
 * Each conversion copies field by field, with no normalising or unit change; a PhysTransform takes
 * its rotation before its position.
 */
#pragma once
// Conversions between the engine's math types and the physics layer's.
#include "platform/math/XMath.h"
#include "platform/physics/PhysTypes.h"

inline PhysVec3 ToPhys(const XMFLOAT3& v) { return PhysVec3{v.x, v.y, v.z}; }
inline PhysQuat ToPhys(const XMFLOAT4& q) { return PhysQuat{q.x, q.y, q.z, q.w}; }
inline PhysTransform ToPhys(const XMFLOAT3& p, const XMFLOAT4& q) { return PhysTransform{ToPhys(q), ToPhys(p)}; }
inline XMFLOAT3 ToXm(const PhysVec3& v) { return XMFLOAT3(v.x, v.y, v.z); }
inline XMFLOAT4 ToXm(const PhysQuat& q) { return XMFLOAT4(q.x, q.y, q.z, q.w); }

#pragma once
// Shared by the layer's sources only; the engine never includes this.
#include "platform/physics/PhysObjectTag.h"
#include "platform/physics/PhysTypes.h"

#include <btBulletDynamicsCommon.h>

class PhysRigidActor;
class PhysShape;
class PhysCapsuleController;

inline btVector3 ToBt(const PhysVec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const PhysQuat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const PhysTransform& t) { return btTransform(ToBt(t.q).normalized(), ToBt(t.p)); }
inline PhysVec3 FromBt(const btVector3& v) { return PhysVec3{v.x(), v.y(), v.z()}; }
inline PhysQuat FromBt(const btQuaternion& q) { return PhysQuat{q.x(), q.y(), q.z(), q.w()}; }
inline PhysTransform FromBt(const btTransform& t)
{
    return PhysTransform{FromBt(t.getRotation()), FromBt(t.getOrigin())};
}

inline PhysObjectTag* TagOf(const btCollisionObject* pObject)
{
    return pObject ? static_cast<PhysObjectTag*>(pObject->getUserPointer()) : nullptr;
}

// The layer shape behind a hit on an object (childIndex: the compound child
// reported by Bullet, or -1).
const PhysShape* PhysShapeOfObject(const btCollisionObject* pObject, int childIndex);

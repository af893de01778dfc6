#pragma once
#include "platform/physics/PhysGeometry.h"
#include "platform/physics/PhysMaterial.h"
#include "platform/physics/PhysObjectTag.h"
#include "platform/physics/PhysTypes.h"

class PhysRigidActor;
class btCollisionShape;
class btCollisionObject;

// One shape of an actor, created by PhysRigidActor::CreateShape and released
// with it (or by PhysRigidActor::DetachShape).
// A shape is a simulation shape or a trigger shape, never both; either kind
// may also take part in scene queries.
class PhysShape final
{
public:
    PhysRigidActor* GetActor() const { return m_pActor; }

    const PhysGeometry& GetGeometry() const { return m_Geometry; }
    // False (and a report) when the geometry is invalid or not allowed on the actor.
    bool SetGeometry(const PhysGeometry& geometry);

    const PhysTransform& GetLocalPose() const { return m_LocalPose; }
    void SetLocalPose(const PhysTransform& pose);

    uint32_t GetFlags() const { return m_Flags; }
    // Refused (false, report) when simulation and trigger would both be set.
    bool SetFlag(uint32_t flag, bool value);
    bool IsTrigger() const;

    const PhysFilterData& GetSimulationFilterData() const { return m_SimulationFilter; }
    void SetSimulationFilterData(const PhysFilterData& data);
    const PhysFilterData& GetQueryFilterData() const { return m_QueryFilter; }
    void SetQueryFilterData(const PhysFilterData& data) { m_QueryFilter = data; }

    const PhysMaterial& GetMaterial() const { return m_Material; }
    void SetMaterial(const PhysMaterial& material);

    void* userData = nullptr;

    // Layer internals.
    btCollisionShape* BulletShape() const { return m_pBtShape; }
    btCollisionObject* OwnObject() const { return m_pOwnObject; }

private:
    friend class PhysRigidActor;
    PhysShape(PhysRigidActor* pActor, const PhysMaterial& material, uint32_t flags);
    ~PhysShape();
    PhysShape(const PhysShape&) = delete;
    PhysShape& operator=(const PhysShape&) = delete;

    bool BuildBulletShape(const PhysGeometry& geometry);
    void FreeBulletShape();

    PhysRigidActor* m_pActor;
    PhysGeometry m_Geometry{};
    PhysMaterial m_Material;
    PhysTransform m_LocalPose{};
    uint32_t m_Flags;
    PhysFilterData m_SimulationFilter{};
    PhysFilterData m_QueryFilter{};
    // Who frees the Bullet shape: this shape, the box cache, or nobody here
    // (a triangle mesh's own shape).
    enum class Ownership : uint8_t
    {
        Owned,
        SharedBox,
        Borrowed,
    };
    btCollisionShape* m_pBtShape = nullptr;
    Ownership m_Ownership = Ownership::Borrowed;
    btCollisionObject* m_pOwnObject = nullptr; // trigger / query-only shapes
    PhysObjectTag m_Tag;
};

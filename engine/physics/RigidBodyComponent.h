#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/math/XMath.h"
#include "platform/physics/PhysTypes.h"

#include <cstdint>
#include <vector>

class ColliderComponent;
class PhysRigidActor;
class PhysD6Joint;

// The object's rigid actor: static, or dynamic and optionally kinematic. The
// actor is made by the first collider's PostInitialize, at the object's world
// pose, with one shape per listed collider. Constraint bits lock axes
// through a joint to the world: 1/2/4 rotation about X/Y/Z, 8/16/32
// translation along X/Y/Z.
class RigidBodyComponent : public BaseComponent
{
public:
    enum ConstraintFlag : uint32_t
    {
        RotationX = 1,
        RotationY = 2,
        RotationZ = 4,
        TranslationX = 8,
        TranslationY = 16,
        TranslationZ = 32,
    };

    explicit RigidBodyComponent(bool isStatic = false);
    ~RigidBodyComponent() override;

    virtual bool IsStatic() const { return m_IsStatic; }
    virtual bool IsDynamic() const { return !m_IsStatic; }
    virtual bool IsKinematic() const { return m_IsKinematic; }
    virtual void CreateActor();
    // The actor goes with its joint and the colliders' shapes; the colliders
    // stay listed, so CreateActor gives them shapes on a new one.
    void ReleaseActor();

    // Before the actor exists (the inspector reads them from files).
    void SetStatic(bool isStatic) { m_IsStatic = isStatic; }
    void SetKinematic(bool isKinematic) { m_IsKinematic = isKinematic; }

    void SetConstraint(uint32_t constraint, bool locked);
    // Each of the six bits that differs from the current ones, through SetConstraint.
    void SetConstraints(uint32_t constraints);
    // The locked axes as last set: applied to the actor when it is made.
    uint32_t GetPendingConstraints() const { return m_PendingConstraints; }
    PhysD6Joint* GetJoint() const { return m_pJoint; }

    void AddForce(const XMFLOAT3& force, PhysForceMode mode = PhysForceMode::Force, bool wake = true);
    XMFLOAT3 GetPosition() const;
    XMFLOAT4 GetRotation() const;
    // The transform's push: a dynamic actor is moved (and woken), a kinematic
    // one gets the pose as its target for the next step.
    void PushPose(const XMFLOAT3& position, const XMFLOAT4& rotation);

    void SetCollisionGroups(uint32_t groups, uint32_t ignoreGroups);
    void SetCollisionIgnoreGroups(uint32_t ignoreGroups);

    PhysRigidActor* GetActor() const { return m_pActor; }
    const PhysFilterData& GetFilterData() const { return m_FilterData; }
    const std::vector<ColliderComponent*>& GetColliders() const { return m_pColliders; }

    // For colliders.
    void AddCollider(ColliderComponent* pCollider);
    void RemoveCollider(ColliderComponent* pCollider);
    void CreateShapeFor(ColliderComponent* pCollider);

private:
    PhysRigidActor* m_pActor = nullptr;
    std::vector<ColliderComponent*> m_pColliders;
    bool m_IsStatic;
    bool m_IsKinematic = false;
    PhysD6Joint* m_pJoint = nullptr;
    PhysFilterData m_FilterData{1, 0, 0, 0};
    uint32_t m_PendingConstraints = 0;
};

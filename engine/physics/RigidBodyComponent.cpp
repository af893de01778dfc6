/*
 * Builds one physics actor for an object from the colliders registered with it, and keeps the
 * constraint mask and filter data that the actor's joint and shapes take on. Colliders are added
 * first. CreateActor then builds the actor once at the transform's world pose, gives it a shape
 * for each collider, replays any constraints set before it existed, and adds it to the scene. Pose
 * reads and pushes go to the kinematic target when one is set; otherwise they go to the global
 * pose.
 */
#include "engine/physics/RigidBodyComponent.h"

#include "engine/core/Logger.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/PhysxConvert.h"
#include "engine/physics/PhysxProxy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/TransformComponent.h"
#include "platform/physics/PhysD6Joint.h"
#include "platform/physics/PhysGeometry.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysScene.h"
#include "platform/physics/PhysShape.h"

#include <algorithm>

namespace
{
// Maps one constraint bit to its joint axis: rotation about X, Y and Z goes to twist, swing1 and
// swing2. Any other value, several bits at once included, sets known to false.
PhysD6Axis AxisOf(uint32_t bit, bool& known)
{
    known = true;
    switch (bit)
    {
    case RigidBodyComponent::RotationX: return PhysD6Axis::Twist;
    case RigidBodyComponent::RotationY: return PhysD6Axis::Swing1;
    case RigidBodyComponent::RotationZ: return PhysD6Axis::Swing2;
    case RigidBodyComponent::TranslationX: return PhysD6Axis::X;
    case RigidBodyComponent::TranslationY: return PhysD6Axis::Y;
    case RigidBodyComponent::TranslationZ: return PhysD6Axis::Z;
    default: known = false; return PhysD6Axis::X;
    }
}
}

// Whether the body is static is fixed here and decides which kind of actor CreateActor builds.
RigidBodyComponent::RigidBodyComponent(bool isStatic) : m_IsStatic(isStatic) {}

// Colliders are told first and the list is cleared, so the release below no longer touches them.
RigidBodyComponent::~RigidBodyComponent()
{
    // Colliders that outlive the body keep no shape of the released actor.
    for (ColliderComponent* pCollider : m_pColliders)
        pCollider->OnBodyDestroyed();
    m_pColliders.clear();
    ReleaseActor();
}

void RigidBodyComponent::ReleaseActor()
{
    // The joint goes first: it constrains the actor released below.
    if (m_pJoint)
        m_pJoint->Release();
    // Reset even when there was no joint, so a later SetConstraint creates a fresh one on the next
    // actor.
    m_pJoint = nullptr;
    // The shapes were created on this actor, so the colliders drop their pointers before it goes.
    for (ColliderComponent* pCollider : m_pColliders)
        pCollider->SetShape(nullptr);
    if (m_pActor)
        m_pActor->Release(); // out of its scene (waking what touched it) first
    m_pActor = nullptr;
}

void RigidBodyComponent::CreateActor()
{
    // A second call logs and leaves the existing actor as it is.
    if (m_pActor)
    {
        Logger::LogError(L"[RigidBodyComponent] CreateActor cannot be called twice");
        return;
    }
    // Without colliders no actor is made and nothing is logged; m_pActor stays null, so the call
    // can be made again later.
    if (m_pColliders.empty())
        return;
    SceneGraph* pScene = m_pGameObject ? m_pGameObject->GetSceneGraph() : nullptr;
    PhysxProxy* pProxy = pScene ? pScene->GetPhysxProxy() : nullptr;
    PhysScene* pPhysxScene = pProxy ? pProxy->GetPhysxScene() : nullptr;
    if (!pPhysxScene)
    {
        // An object that was never attached, or a scene without physics.
        Logger::LogError(L"[RigidBodyComponent] CreateActor failed: the object has no physics scene");
        return;
    }
    const TransformComponent* pTransform = m_pGameObject->GetTransform();
    const PhysTransform pose = ToPhys(pTransform->GetWorldPosition(), pTransform->GetWorldRotation());
    if (m_IsStatic)
    {
        m_pActor = PhysRigidActor::CreateStatic(pose);
    }
    else
    {
        m_pActor = PhysRigidActor::CreateDynamic(pose);
        m_pActor->SetKinematic(m_IsKinematic);
        // Constraints set before the actor existed are replayed. The first SetConstraint creates
        // the joint, and each of the six lowest bits is applied as locked or free.
        if (m_PendingConstraints != 0)
        {
            // A copy, because SetConstraint rewrites m_PendingConstraints while the loop reads it.
            const uint32_t pending = m_PendingConstraints;
            for (uint32_t bit = 1; bit <= 32; bit <<= 1)
                SetConstraint(bit, (pending & bit) != 0);
        }
    }
    for (ColliderComponent* pCollider : m_pColliders)
        CreateShapeFor(pCollider);
    // Lets contact reports find this body and, through it, its object.
    m_pActor->userData = static_cast<BaseComponent*>(this);
    // Added to the scene last, after its shapes and joint are set up.
    pPhysxScene->AddActor(*m_pActor);
}

void RigidBodyComponent::CreateShapeFor(ColliderComponent* pCollider)
{
    // Skips when there is no actor yet or the collider already has a shape, so repeated calls are
    // harmless.
    if (!m_pActor || pCollider->GetShape())
        return;
    if (!pCollider->GetGeometry() || !pCollider->GetMaterial())
    {
        Logger::LogWarning(L"[RigidBodyComponent] A collider without geometry or material gets no shape");
        return;
    }
    PhysShape* pShape = m_pActor->CreateShape(*pCollider->GetGeometry(), *pCollider->GetMaterial(),
                                              PhysShapeFlag::SimulationShape | PhysShapeFlag::SceneQueryShape |
                                                  PhysShapeFlag::Visualization);
    // When no shape is made, the collider is left without one and nothing is logged.
    if (!pShape)
        return;
    pShape->SetLocalPose(pCollider->GetLocalPose());
    pCollider->SetShape(pShape);
    // Clear one flag before setting the other: both at once are refused.
    pShape->SetFlag(PhysShapeFlag::SimulationShape, !pCollider->IsTrigger());
    pShape->SetFlag(PhysShapeFlag::TriggerShape, pCollider->IsTrigger());
    // New shapes get the body's current groups for both simulation and queries.
    pShape->SetSimulationFilterData(m_FilterData);
    pShape->SetQueryFilterData(m_FilterData);
    // The shape points back to its collider.
    pShape->userData = static_cast<BaseComponent*>(pCollider);
}

void RigidBodyComponent::AddCollider(ColliderComponent* pCollider)
{
    // A collider that is already registered is ignored; AddCollider itself makes no shape.
    if (std::find(m_pColliders.begin(), m_pColliders.end(), pCollider) != m_pColliders.end())
        return;
    m_pColliders.push_back(pCollider);
    pCollider->SetBody(this);
}

void RigidBodyComponent::RemoveCollider(ColliderComponent* pCollider)
{
    auto it = std::find(m_pColliders.begin(), m_pColliders.end(), pCollider);
    if (it == m_pColliders.end())
        return;
    m_pColliders.erase(it);
    // The shape comes off the live actor, and the links between collider and body are cleared both
    // ways.
    if (m_pActor && pCollider->GetShape())
        m_pActor->DetachShape(pCollider->GetShape());
    pCollider->SetShape(nullptr);
    pCollider->SetBody(nullptr);
}

void RigidBodyComponent::SetConstraint(uint32_t constraint, bool locked)
{
    // On a static body the mask is left unchanged.
    if (m_IsStatic)
    {
        Logger::LogWarning(L"RigidBodyComponent::SetConstraint() > Can't contrain a static actor!");
        return;
    }
    // Kept in step with the joint too: the writer and a new actor read it.
    m_PendingConstraints = locked ? (m_PendingConstraints | constraint) : (m_PendingConstraints & ~constraint);
    // The joint is created lazily, with a null first actor, at the actor's current pose.
    if (m_pActor && !m_pJoint)
        m_pJoint = PhysD6Joint::Create(nullptr, m_pActor->GetGlobalPose(), m_pActor, PhysTransform{});
    if (m_pJoint)
    {
        // Several bits at once (as files give them) set each of their axes.
        for (uint32_t bit = RotationX; bit <= TranslationZ; bit <<= 1)
        {
            bool known = false;
            const PhysD6Axis axis = AxisOf(bit, known);
            if (known && (constraint & bit) != 0)
                m_pJoint->SetMotion(axis, locked ? PhysD6Motion::Locked : PhysD6Motion::Free);
        }
        // Re-anchored on every call, so a lock holds the body where it is now rather than where
        // the joint was created.
        m_pJoint->SetLocalPose(0, m_pActor->GetGlobalPose());
    }
}

void RigidBodyComponent::SetConstraints(uint32_t constraints)
{
    // Only bits that differ from the mask are changed, one call each. Example: with RotationX in
    // the mask and RotationY asked for, RotationX is freed and RotationY is locked.
    for (uint32_t bit = RotationX; bit <= TranslationZ; bit <<= 1)
        if ((constraints & bit) != (m_PendingConstraints & bit))
            SetConstraint(bit, (constraints & bit) != 0);
}

void RigidBodyComponent::AddForce(const XMFLOAT3& force, PhysForceMode mode, bool wake)
{
    // With no actor, or a static or kinematic one, an error is logged and no force is added.
    if (!m_pActor || m_pActor->IsStatic() || m_pActor->IsKinematic())
    {
        Logger::LogError(L"[RigidBodyComponent] Cannot add a force to a static or kinematic actor");
        return;
    }
    m_pActor->AddForce(ToPhys(force), mode, wake);
}

XMFLOAT3 RigidBodyComponent::GetPosition() const
{
    // Without an actor, the transform's own value is returned, or the origin when there is no
    // object.
    if (!m_pActor)
        return m_pGameObject ? m_pGameObject->GetTransform()->GetPosition() : XMFLOAT3(0, 0, 0);
    PhysTransform target;
    // A kinematic body reports its target, so a pose pushed this frame reads back before the step
    // moves the actor there.
    if (m_pActor->IsKinematic() && m_pActor->GetKinematicTarget(target))
        return ToXm(target.p);
    return ToXm(m_pActor->GetGlobalPose().p);
}

XMFLOAT4 RigidBodyComponent::GetRotation() const
{
    if (!m_pActor)
        return m_pGameObject ? m_pGameObject->GetTransform()->GetRotation() : XMFLOAT4(0, 0, 0, 1);
    PhysTransform target;
    // The same choice as GetPosition: a kinematic body reports its target's rotation.
    if (m_pActor->IsKinematic() && m_pActor->GetKinematicTarget(target))
        return ToXm(target.q);
    return ToXm(m_pActor->GetGlobalPose().q);
}

void RigidBodyComponent::PushPose(const XMFLOAT3& position, const XMFLOAT4& rotation)
{
    // With no actor or a static one, the push is ignored.
    if (!m_pActor || m_pActor->IsStatic())
        return;
    // A kinematic actor is given a target; a dynamic one has its global pose set directly, with
    // true passed along.
    if (m_pActor->IsKinematic())
        m_pActor->SetKinematicTarget(ToPhys(position, rotation));
    else
        m_pActor->SetGlobalPose(ToPhys(position, rotation), true);
}

void RigidBodyComponent::SetCollisionGroups(uint32_t groups, uint32_t ignoreGroups)
{
    // The other two filter words are reset to zero. Existing shapes get the new simulation filter
    // here, and shapes made later take m_FilterData when they are created.
    m_FilterData = PhysFilterData{groups, ignoreGroups, 0, 0};
    for (ColliderComponent* pCollider : m_pColliders)
        if (pCollider->GetShape())
            pCollider->GetShape()->SetSimulationFilterData(m_FilterData);
}

void RigidBodyComponent::SetCollisionIgnoreGroups(uint32_t ignoreGroups)
{
    // Only the ignore groups change; the groups and the other words keep their values.
    m_FilterData.word1 = ignoreGroups;
    for (ColliderComponent* pCollider : m_pColliders)
        if (pCollider->GetShape())
            pCollider->GetShape()->SetSimulationFilterData(m_FilterData);
}

/*
 * Owns a scene's physics world and controller manager. Each frame it steps the world in a bounded
 * number of equal substeps and records what was simulated and what was dropped. It turns contact
 * and trigger reports into calls on both objects' components. Before every call it checks by
 * registration that both objects are still alive, because receivers may delete either one.
 */
#include "engine/physics/PhysxProxy.h"

#include "engine/core/GameTimer.h"
#include "engine/core/Logger.h"
#include "engine/physics/PhysicsTransformSync.h"
#include "engine/physics/PhysxDispatch.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "platform/physics/PhysControllerManager.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysScene.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
// userData holds a BaseComponent, as CreateActor in RigidBodyComponent sets it. A null actor, null
// userData or an unregistered component gives null, so the caller skips the pair.
GameObject* OwnerOf(const PhysRigidActor* pActor)
{
    auto* pComponent = pActor ? static_cast<BaseComponent*>(pActor->userData) : nullptr;
    if (!pComponent || !ReferenceType<BaseComponent>::IsRegistered(pComponent))
        return nullptr;
    return pComponent->GetGameObject();
}

// Both objects' calls, first's components first; stops when either object
// is gone.
template <typename First, typename Second>
void RaiseOnBoth(GameObject* pFirst, GameObject* pSecond, First first, Second second)
{
    // Both handles are taken before any call, because a call may delete either object and its
    // transform could then no longer be read.
    const void* pFirstHandle = static_cast<BaseComponent*>(pFirst->GetTransform());
    const void* pSecondHandle = static_cast<BaseComponent*>(pSecond->GetTransform());
    ForEachComponentSafely(pFirst,
                           [&](BaseComponent* c)
                           {
                               // Once the second object is gone, the rest of the first object's
                               // components are skipped.
                               if (IsObjectAlive(pSecondHandle))
                                   first(c);
                           });
    // If the first object's own calls deleted it, the second object gets no calls at all.
    if (!IsObjectAlive(pFirstHandle))
        return;
    ForEachComponentSafely(pSecond,
                           [&](BaseComponent* c)
                           {
                               if (IsObjectAlive(pFirstHandle))
                                   second(c);
                           });
}
}

PhysxProxy::PhysxProxy() { InstallPhysicsTransformSync(); }

// The controller manager is deleted before the world it was created on.
PhysxProxy::~PhysxProxy()
{
    delete m_pControllerManager;
    delete m_pPhysxScene;
}

void PhysxProxy::Initialize(GameScene* pScene)
{
    // A second call logs and keeps the first world.
    if (m_pPhysxScene)
    {
        Logger::LogError(L"[PhysicsProxy] Initialize called twice!");
        return;
    }
    PhysSceneDesc desc;
    desc.gravity = PhysVec3{0.0f, -9.81f, 0.0f};
    desc.simulationEventCallback = this;
    // The world carries the game scene pointer as its user data.
    desc.userData = pScene;
    m_pPhysxScene = PhysScene::Create(desc);
    if (!m_pPhysxScene)
    {
        Logger::LogError(L"Physx: Scene creation failed!");
        Logger::LogError(L"[PhysicsProxy] Failed to create physx scene!");
        return;
    }
    m_pPhysxScene->SetVisualizationParameter(PhysVisualization::Scale, 1.0f);
    m_pPhysxScene->SetVisualizationParameter(PhysVisualization::CollisionShapes, 1.0f);
    m_pPhysxScene->SetVisualizationParameter(PhysVisualization::JointLimits, 1.0f);
    m_pPhysxScene->SetVisualizationParameter(PhysVisualization::JointLocalFrames, 1.0f);
    // If this fails, the proxy keeps a world without a controller manager, and
    // GetControllerManager returns null.
    m_pControllerManager = PhysControllerManager::Create(m_pPhysxScene);
    if (!m_pControllerManager)
        Logger::LogError(L"[PhysicsProxy] Failed to create controller manager!");
}

void PhysxProxy::Update(const SceneContext& context)
{
    // Reset first, so every early return reports zero steps and nothing dropped for this frame.
    m_LastStep = StepReport{};
    if (!m_pPhysxScene || !context.pGameTime || context.pGameTime->IsStopped())
        return;
    const float dt = context.pGameTime->GetElapsed();
    // Rejects zero, negative, NaN and infinite frame times; NaN fails dt > 0.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    // A long frame (the one after a level load, a dragged window) is stepped
    // in pieces: one step of its whole length carries a falling body through
    // thin ground. The pieces are bounded (see MaxStepsPerFrame).
    const float simulated = std::min(dt, MaxStep * static_cast<float>(MaxStepsPerFrame));
    // With MaxStep = 1/30 and two steps at most: dt = 1/60 gives ratio 0.5 and one step; dt = 0.05
    // gives 1.5 and two steps of 0.025; dt = 0.1 is capped at 0.0667 and split in two, so 0.0333
    // is dropped. The 1e-4 margin keeps a frame of exactly MaxStep, whose float ratio can land
    // just above 1, at one step.
    const int steps = std::clamp(static_cast<int>(std::ceil(simulated / MaxStep - 1e-4f)), 1, MaxStepsPerFrame);
    m_LastStep.Simulated = simulated;
    m_LastStep.Dropped = dt - simulated;
    // The running total is a double, so it does not lose small drops over a long session.
    m_TotalDropped += m_LastStep.Dropped;
    const auto start = std::chrono::steady_clock::now();
    // The world pointer is checked again before each step.
    for (int i = 0; i < steps && m_pPhysxScene; ++i)
    {
        // Each step covers an equal share of the capped time.
        m_pPhysxScene->Simulate(simulated / static_cast<float>(steps));
        ++m_LastStep.Steps;
        m_pPhysxScene->FetchResults(true);
    }
    // Wall time covers all steps and fetches, including whatever report calls they make.
    m_LastStep.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool PhysxProxy::Raycast(const PhysVec3& origin, const PhysVec3& unitDir, float maxDistance, PhysRaycastBuffer& hit,
                         uint32_t hitFlags, const PhysQueryFilterData& filter) const
{
    // Without a world, the hit buffer is reset so callers never read a stale hit, and the ray
    // reports no hit.
    if (!m_pPhysxScene)
    {
        Logger::LogError(L"[PhysicsProxy] Raycast failed. Physics scene is a null pointer");
        hit = PhysRaycastBuffer{};
        return false;
    }
    return m_pPhysxScene->Raycast(origin, unitDir, maxDistance, hit, hitFlags, filter);
}

const std::vector<PhysDebugLine>& PhysxProxy::GetDebugLines() const
{
    // A function-level empty vector, so a reference can still be returned when there is no world.
    static const std::vector<PhysDebugLine> none;
    return m_pPhysxScene ? m_pPhysxScene->GetRenderBuffer() : none;
}

void PhysxProxy::OnContact(const PhysContactPair* pPairs, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const PhysContactPair& pair = pPairs[i];
        // Pairs that involve a removed shape are skipped, since their actors may already be gone.
        if (pair.flags & (PhysContactPairFlag::RemovedShape0 | PhysContactPairFlag::RemovedShape1))
            continue;
        GameObject* pA = OwnerOf(pair.actors[0]);
        GameObject* pB = OwnerOf(pair.actors[1]);
        // A pair is skipped when either actor has no live owner.
        if (!pA || !pB)
            continue;
        // Taken before the enter calls, which may delete either object.
        const void* pHandleA = static_cast<BaseComponent*>(pA->GetTransform());
        const void* pHandleB = static_cast<BaseComponent*>(pB->GetTransform());
        if (pair.flags & PhysContactPairFlag::ActorPairHasFirstTouch)
        {
            // The points are copied: a receiver may release the actors whose
            // report this is.
            const std::vector<PhysContactPairPoint> points(pair.points, pair.points + pair.contactCount);
            // An empty report passes a null pointer with a count of zero rather than the data of
            // an empty vector.
            const PhysContactPairPoint* pPoints = points.empty() ? nullptr : points.data();
            const auto n = static_cast<unsigned int>(points.size());
            RaiseOnBoth(
                pA, pB, [&](BaseComponent* c) { c->OnCollisionEnter(pB, pPoints, n); },
                [&](BaseComponent* c) { c->OnCollisionEnter(pA, pPoints, n); });
        }
        // A touch that began and ended within the step carries both flags:
        // its exit follows its enter, unless the enter's receivers deleted
        // either object.
        if ((pair.flags & PhysContactPairFlag::ActorPairLostTouch) && IsObjectAlive(pHandleA) &&
            IsObjectAlive(pHandleB))
        {
            RaiseOnBoth(
                pA, pB, [&](BaseComponent* c) { c->OnCollisionExit(pB); },
                [&](BaseComponent* c) { c->OnCollisionExit(pA); });
        }
    }
}

void PhysxProxy::OnTrigger(const PhysTriggerPair* pPairs, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const PhysTriggerPair& pair = pPairs[i];
        // Pairs that involve a removed shape are skipped.
        if (pair.flags & (PhysTriggerPairFlag::RemovedShapeTrigger | PhysTriggerPairFlag::RemovedShapeOther))
            continue;
        GameObject* pTrigger = OwnerOf(pair.triggerActor);
        GameObject* pOther = OwnerOf(pair.otherActor);
        // A pair is skipped when either side has no live owner.
        if (!pTrigger || !pOther)
            continue;
        // Only found and lost touches raise calls; any other status is ignored. The trigger
        // object's components are called first.
        if (pair.status == PhysPairStatus::TouchFound)
            RaiseOnBoth(
                pTrigger, pOther, [&](BaseComponent* c) { c->OnTriggerEnter(pOther); },
                [&](BaseComponent* c) { c->OnTriggerEnter(pTrigger); });
        else if (pair.status == PhysPairStatus::TouchLost)
            RaiseOnBoth(
                pTrigger, pOther, [&](BaseComponent* c) { c->OnTriggerExit(pOther); },
                [&](BaseComponent* c) { c->OnTriggerExit(pTrigger); });
    }
}

/*
 * Wraps a capsule character controller from the scene's controller manager. Initialize builds it
 * from the stored radius, height, step offset, material and the object's position, and Move drives
 * it each frame. During a move the controller reports shape and controller hits through this
 * component's callbacks, which collect the touched objects and one contact record each. After the
 * move, RaiseEnterAndExit compares them with the objects touched before and sends exit and enter
 * events to the components on both sides. The group and ignore words share one filter data, which
 * is copied onto the actor's shapes whenever either changes.
 */
#include "engine/physics/ControllerComponent.h"

#include "engine/core/Logger.h"
#include "engine/physics/PhysxDispatch.h"
#include "engine/physics/PhysxProxy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/TransformComponent.h"
#include "platform/physics/PhysCapsuleController.h"
#include "platform/physics/PhysControllerManager.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysShape.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <cmath>
#include <iterator>

ControllerComponent::ControllerComponent(std::wstring name, PhysCapsuleClimbingMode climbingMode, float radius,
                                         float height)
    : m_Radius(radius), m_Height(height), m_Name(std::move(name)), m_ClimbingMode(climbingMode)
{
}

ControllerComponent::~ControllerComponent()
{
    if (m_pController)
        m_pController->Release();
}

void ControllerComponent::Initialize(const SceneContext&)
{
    // Without this refusal, a second call would overwrite the first controller, and the destructor
    // would never release it.
    if (m_pController)
    {
        Logger::LogError(L"[ControllerComponent] Cannot initialize a controller twice");
        return;
    }
    SceneGraph* pScene = m_pGameObject ? m_pGameObject->GetSceneGraph() : nullptr;
    PhysxProxy* pProxy = pScene ? pScene->GetPhysxProxy() : nullptr;
    PhysControllerManager* pManager = pProxy ? pProxy->GetControllerManager() : nullptr;
    if (!pManager)
    {
        // No scene (an unattached object) or no controller manager.
        Logger::LogError(L"[ControllerComponent] Failed to create controller");
        return;
    }
    // A capsule of no size or of a size that is no number cannot stand in
    // the world: refused here, once, with the values that were given.
    const auto usable = [](float size) { return std::isfinite(size) && size > 0.0f; };
    if (!usable(m_Radius) || !usable(m_Height))
    {
        Logger::LogFormat(
            LogLevel::Error,
            L"[ControllerComponent] Failed to create controller: radius %g and height %g must be positive "
            L"finite numbers",
            static_cast<double>(m_Radius), static_cast<double>(m_Height));
        return;
    }
    const XMFLOAT3& position = m_pGameObject->GetTransform()->GetPosition();
    PhysCapsuleControllerDesc desc;
    desc.position = PhysExtendedVec3{position.x, position.y, position.z};
    desc.upDirection = PhysVec3{0.0f, 1.0f, 0.0f};
    // The slope limit is stored as a cosine; OnShapeHit compares a hit normal's y with it, so only
    // surfaces flatter than that angle count as ground.
    desc.slopeLimit = std::cos(0.34906584f);
    desc.contactOffset = 0.001f;
    desc.stepOffset = m_StepOffset;
    // This component both receives the hit reports and answers the behaviour queries for its
    // controller.
    desc.reportCallback = this;
    desc.behaviorCallback = this;
    desc.nonWalkableMode = PhysNonWalkableMode::PreventClimbingAndForceSliding;
    desc.material = m_pMaterial;
    // The pointer is stored as a BaseComponent pointer, the type every reader casts userData back
    // to, so hit callbacks of other controllers can find this component.
    desc.userData = static_cast<BaseComponent*>(this);
    desc.radius = m_Radius;
    desc.height = m_Height;
    desc.climbingMode = m_ClimbingMode;
    pManager->SetOverlapRecoveryModule(true);
    m_pController = pManager->CreateController(desc);
    if (!m_pController)
    {
        Logger::LogError(L"[ControllerComponent] Failed to create controller");
        return;
    }
    m_ActorName = ToUtf8(m_Name);
    m_pController->GetActor()->SetName(m_ActorName.c_str()); // the actor keeps its own copy
    m_pController->GetActor()->userData = static_cast<BaseComponent*>(this);
    // Filter words set before the controller existed reach its shapes here.
    ApplyFilterToShapes();
}

void ControllerComponent::ApplyFilterToShapes()
{
    if (!m_pController)
        return;
    for (PhysShape* pShape : m_pController->GetActor()->GetShapes())
    {
        pShape->SetSimulationFilterData(m_FilterData);
        pShape->SetQueryFilterData(m_FilterData);
    }
}

void ControllerComponent::Move(const XMFLOAT3& displacement, float minDistance)
{
    if (!m_pController)
    {
        // Moves come every frame: one box per component is enough.
        if (!m_MoveErrorShown)
            Logger::LogError(L"[ControllerComponent] Cannot Move. No controller present");
        m_MoveErrorShown = true;
    }
    else
    {
        m_Hits.clear();
        m_ContactRecords.clear();
        // A move that does not rise reaches 0.001 further down, so that a
        // character standing still keeps touching its ground. A rise is
        // left whole: taken off every frame, it would cut a jump by more
        // the more frames it lasts (0.2 units at 144 frames a second).
        const float rise = m_VerticalFactor * displacement.y;
        const PhysVec3 d{displacement.x, rise > 0.0f ? rise : rise - 0.001f, displacement.z};
        // The query's first word holds every group bit that is not in the ignore word.
        const PhysFilterData query{~m_FilterData.word1, 0, 0, 0};
        PhysControllerFilters filters;
        filters.filterData = &query;
        filters.filterFlags = PhysQueryFlag::Static | PhysQueryFlag::Dynamic;
        uint8_t flags = m_pController->Move(d, minDistance, 0.0f, filters);
        // The Down flag survives only if OnShapeHit saw a surface flatter than the slope limit;
        // hits on other controllers never ground the character.
        if (!m_GroundedByHit)
            flags &= static_cast<uint8_t>(~PhysControllerCollisionFlag::Down);
        m_LastCollisionFlags = flags;
        RaiseEnterAndExit();
    }
    // Both values are reset after every call, even one without a controller, so a grounding hit or
    // a vertical factor lasts for one move only.
    m_GroundedByHit = false;
    m_VerticalFactor = 1.0f;
}

void ControllerComponent::RecordHit(GameObject* pOther, const PhysContactPairPoint& record)
{
    m_Hits.push_back(Touched{pOther, static_cast<BaseComponent*>(pOther->GetTransform())});
    // Each hit adds an entry to the list, but there is one record per object: a later hit on the
    // same object replaces the earlier record.
    m_ContactRecords[pOther] = record;
}

void ControllerComponent::OnShapeHit(const PhysControllerShapeHit& hit)
{
    if (m_pController && hit.worldNormal.y > m_pController->GetSlopeLimit())
        m_GroundedByHit = true;
    auto* pComponent = hit.actor ? static_cast<BaseComponent*>(hit.actor->userData) : nullptr;
    // The userData pointer is used only if it is a registered component with an object; actors
    // without one are skipped.
    if (!pComponent || !ReferenceType<BaseComponent>::IsRegistered(pComponent) || !pComponent->GetGameObject())
        return;
    PhysContactPairPoint record;
    record.position = PhysVec3{static_cast<float>(hit.worldPos.x), static_cast<float>(hit.worldPos.y),
                               static_cast<float>(hit.worldPos.z)};
    record.separation = 0.0f;
    record.normal = hit.worldNormal;
    // The impulse field carries the move's direction scaled by its length, not a force.
    record.impulse = PhysVec3{hit.dir.x * hit.length, hit.dir.y * hit.length, hit.dir.z * hit.length};
    RecordHit(pComponent->GetGameObject(), record);
}

void ControllerComponent::OnControllerHit(const PhysControllersHit& hit)
{
    PhysRigidActor* pActor = hit.other ? hit.other->GetActor() : nullptr;
    auto* pComponent = pActor ? static_cast<BaseComponent*>(pActor->userData) : nullptr;
    if (!pComponent || !ReferenceType<BaseComponent>::IsRegistered(pComponent) || !pComponent->GetGameObject())
        return;
    PhysContactPairPoint record;
    record.position = PhysVec3{static_cast<float>(hit.worldPos.x), static_cast<float>(hit.worldPos.y),
                               static_cast<float>(hit.worldPos.z)};
    record.normal = hit.worldNormal;
    record.impulse = PhysVec3{hit.dir.x * hit.length, hit.dir.y * hit.length, hit.dir.z * hit.length};
    RecordHit(pComponent->GetGameObject(), record);
}

uint32_t ControllerComponent::GetBehaviorFlags(const PhysShape&, const PhysRigidActor&)
{
    // Standing on a shape or an actor, the controller is carried along with it.
    return PhysControllerBehaviorFlag::CanRideOnObject;
}

uint32_t ControllerComponent::GetBehaviorFlags(const PhysCapsuleController&)
{
    // Against another controller it slides instead of riding.
    return PhysControllerBehaviorFlag::Slide;
}

// Touched objects are held with the handle of their transform, so one that
// was deleted since is dropped without calling into it.
void ControllerComponent::RaiseEnterAndExit()
{
    // Objects whose handle died since the last move are dropped here, with no exit event.
    std::erase_if(m_Touching, [](const Touched& t) { return !IsObjectAlive(t.pHandle); });
    std::vector<Touched> hits = m_Hits;
    // Both lists are sorted so set_difference can split them. Example: touching A and B with hits
    // B and C gives C as added and A as gone.
    std::sort(hits.begin(), hits.end());
    std::sort(m_Touching.begin(), m_Touching.end());
    std::vector<Touched> added, gone;
    std::set_difference(hits.begin(), hits.end(), m_Touching.begin(), m_Touching.end(), std::back_inserter(added));
    std::set_difference(m_Touching.begin(), m_Touching.end(), hits.begin(), hits.end(), std::back_inserter(gone));

    GameObject* pSelf = m_pGameObject;
    const void* pSelfHandle = static_cast<BaseComponent*>(pSelf->GetTransform());
    for (const Touched& g : gone)
    {
        // A callback may delete this object; once its transform handle is dead, the loop stops.
        if (!IsObjectAlive(pSelfHandle))
            return;
        if (IsObjectAlive(g.pHandle))
        {
            // On exit this object's components hear first, then the other object's. Each call
            // rechecks the other side, since an earlier callback may have deleted it.
            ForEachComponentSafely(pSelf,
                                   [&](BaseComponent* c)
                                   {
                                       if (IsObjectAlive(g.pHandle))
                                           c->OnCollisionExit(g.pObject);
                                   });
            if (IsObjectAlive(pSelfHandle))
                ForEachComponentSafely(g.pObject,
                                       [&](BaseComponent* c)
                                       {
                                           if (IsObjectAlive(pSelfHandle))
                                               c->OnCollisionExit(pSelf);
                                       });
        }
        // The entry leaves the list even when the other object died before its exit could be sent.
        std::erase(m_Touching, g);
    }
    for (const Touched& n : added)
    {
        if (!IsObjectAlive(pSelfHandle))
            return;
        if (!IsObjectAlive(n.pHandle))
            continue;
        // The record is a local copy, so the pointer handed to the callbacks stays valid while
        // they run.
        const PhysContactPairPoint record = m_ContactRecords[n.pObject];
        // On enter the order is the reverse of exit: the other object's components first, then
        // this one's.
        ForEachComponentSafely(n.pObject,
                               [&](BaseComponent* c)
                               {
                                   if (IsObjectAlive(pSelfHandle))
                                       c->OnCollisionEnter(pSelf, &record, 1);
                               });
        if (IsObjectAlive(pSelfHandle) && IsObjectAlive(n.pHandle))
            ForEachComponentSafely(pSelf,
                                   [&](BaseComponent* c)
                                   {
                                       if (IsObjectAlive(n.pHandle))
                                           c->OnCollisionEnter(n.pObject, &record, 1);
                                   });
        // An object is added only after both sides were told; a dead object is skipped above and
        // never added.
        m_Touching.push_back(n);
    }
}

std::vector<GameObject*> ControllerComponent::GetTouching() const
{
    std::vector<GameObject*> objects;
    for (const Touched& t : m_Touching)
        objects.push_back(t.pObject);
    return objects;
}

void ControllerComponent::SetCollisionGroup(uint32_t groups)
{
    // Equal values return early, sparing a walk over the shapes.
    if (groups == m_FilterData.word0)
        return;
    m_FilterData.word0 = groups;
    ApplyFilterToShapes();
}

void ControllerComponent::SetCollisionIgnoreGroups(uint32_t ignoreGroups)
{
    if (ignoreGroups == m_FilterData.word1)
        return;
    m_FilterData.word1 = ignoreGroups;
    // The ignore word feeds the query filter in Move, so geometry the controller cached under the
    // old filter is flushed.
    if (m_pController)
        m_pController->InvalidateCache();
    ApplyFilterToShapes();
}

void ControllerComponent::PushPosition(const XMFLOAT3& worldPosition)
{
    // This sets the position directly: no hits are collected and no enter or exit events follow.
    if (m_pController)
        m_pController->SetPosition(PhysExtendedVec3{worldPosition.x, worldPosition.y, worldPosition.z});
}

XMFLOAT3 ControllerComponent::GetControllerPosition() const
{
    if (!m_pController)
        return XMFLOAT3(0, 0, 0);
    const PhysExtendedVec3 p = m_pController->GetPosition();
    // With no controller the result is the origin; otherwise the extended position is narrowed to
    // float.
    return XMFLOAT3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

void ControllerComponent::SetRadius(float radius)
{
    m_Radius = radius;
    // A live controller is resized at once; otherwise the value waits for Initialize, which checks
    // it.
    if (m_pController)
        m_pController->SetRadius(radius);
}

void ControllerComponent::SetHeight(float height)
{
    m_Height = height;
    if (m_pController)
        m_pController->SetHeight(height);
}

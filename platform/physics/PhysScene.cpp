#include "platform/physics/PhysScene.h"

#include "platform/physics/PhysDebugDrawer.h"
#include "platform/physics/PhysErrors.h"
#include "platform/physics/PhysFilter.h"
#include "platform/physics/PhysInternal.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysShape.h"
#include "platform/physics/PhysSimulationEventCallback.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>

namespace
{
bool IsTriggerTag(const PhysObjectTag* pTag) { return pTag->shape && pTag->shape->IsTrigger(); }

bool IsFixed(const PhysRigidActor* pActor) { return pActor->IsStatic() || pActor->IsKinematic(); }

// The pair rule for two objects of the layer. Besides the group rule it keeps
// Bullet's own pruning: no static/kinematic pairs among themselves, except a
// trigger meeting a kinematic body (a controller's capsule fires triggers).
bool ShouldPair(const btCollisionObject* pA, const btCollisionObject* pB)
{
    const PhysObjectTag* pTagA = TagOf(pA);
    const PhysObjectTag* pTagB = TagOf(pB);
    if (!pTagA || !pTagB)
        return true;
    if (pTagA->actor == pTagB->actor)
        return false;
    const bool triggerA = IsTriggerTag(pTagA);
    const bool triggerB = IsTriggerTag(pTagB);
    if ((pTagA->shape && !triggerA) || (pTagB->shape && !triggerB))
        return false; // query-only shapes take no part in the simulation
    if (triggerA && triggerB)
        return false;
    if (!pTagA->shape && !pTagA->actor->BodyShape())
        return false;
    if (!pTagB->shape && !pTagB->actor->BodyShape())
        return false;
    if (IsFixed(pTagA->actor) && IsFixed(pTagB->actor))
    {
        const bool triggerMeetsKinematic =
            (triggerA && pTagB->actor->IsKinematic()) || (triggerB && pTagA->actor->IsKinematic());
        if (!triggerMeetsKinematic)
            return false;
    }
    const PhysFilterData& dataA =
        pTagA->shape ? pTagA->shape->GetSimulationFilterData() : pTagA->actor->BodyFilterData();
    const PhysFilterData& dataB =
        pTagB->shape ? pTagB->shape->GetSimulationFilterData() : pTagB->actor->BodyFilterData();
    return PhysFilterPair(triggerA, dataA, triggerB, dataB) != PhysPairKind::Suppressed;
}

// Bullet's world searches its list of moving bodies from the front for each
// body it removes: emptying a level of thousands of crates took a pass over
// the list per crate. This one keeps each body's place in the list (in its
// third user index, which nothing else here uses) and removes it the way
// Bullet does, swapping the last body into its place, so the list's order
// stays Bullet's own.
class PhysDynamicsWorld final : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* pBody) override
    {
        btDiscreteDynamicsWorld::addRigidBody(pBody);
        NoteSlot(pBody);
    }
    void addRigidBody(btRigidBody* pBody, int group, int mask) override
    {
        btDiscreteDynamicsWorld::addRigidBody(pBody, group, mask);
        NoteSlot(pBody);
    }
    void removeRigidBody(btRigidBody* pBody) override
    {
        const int slot = pBody->getUserIndex3();
        const int last = m_nonStaticRigidBodies.size() - 1;
        if (slot < 0)
        {
            // Never listed (a static body, or one without a shape when added).
            btCollisionWorld::removeCollisionObject(pBody);
            return;
        }
        if (slot > last || m_nonStaticRigidBodies[slot] != pBody)
        {
            btDiscreteDynamicsWorld::removeRigidBody(pBody); // not where noted: Bullet's own search
            pBody->setUserIndex3(-1);
            return;
        }
        m_nonStaticRigidBodies.swap(slot, last);
        m_nonStaticRigidBodies[slot]->setUserIndex3(slot);
        m_nonStaticRigidBodies.pop_back();
        pBody->setUserIndex3(-1);
        btCollisionWorld::removeCollisionObject(pBody);
    }

private:
    void NoteSlot(btRigidBody* pBody)
    {
        const int last = m_nonStaticRigidBodies.size() - 1;
        pBody->setUserIndex3(last >= 0 && m_nonStaticRigidBodies[last] == pBody ? last : -1);
    }
};

struct PairFilter final : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        return ShouldPair(static_cast<btCollisionObject*>(p0->m_clientObject),
                          static_cast<btCollisionObject*>(p1->m_clientObject));
    }
};

// Body-pair touches come from Bullet's global manifold hooks; they fire
// inside the step and are queued by the scene of the bodies.
void OnContactStarted(btPersistentManifold* const& pManifold)
{
    const PhysObjectTag* pA = TagOf(pManifold->getBody0());
    const PhysObjectTag* pB = TagOf(pManifold->getBody1());
    if (!pA || !pB || pA->shape || pB->shape || !pA->actor->GetScene())
        return;
    pA->actor->GetScene()->OnManifoldStarted(pManifold);
}

void OnContactEnded(btPersistentManifold* const& pManifold)
{
    const PhysObjectTag* pA = TagOf(pManifold->getBody0());
    const PhysObjectTag* pB = TagOf(pManifold->getBody1());
    if (!pA || !pB || pA->shape || pB->shape || !pA->actor->GetScene())
        return;
    pA->actor->GetScene()->OnManifoldEnded(pManifold);
}

// Surface values combine by averaging.
btScalar AverageFriction(const btCollisionObject* pA, const btCollisionObject* pB)
{
    return 0.5f * (pA->getFriction() + pB->getFriction());
}

btScalar AverageRestitution(const btCollisionObject* pA, const btCollisionObject* pB)
{
    return 0.5f * (pA->getRestitution() + pB->getRestitution());
}

// The shape of a body's hit child; compound children follow the order of
// the actor's simulation shapes.
const PhysShape* ShapeOfChild(const PhysObjectTag* pTag, const btCollisionObject* pObject, int childIndex)
{
    if (pTag->shape)
        return pTag->shape;
    if (pObject->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && childIndex >= 0)
    {
        int n = 0;
        for (const PhysShape* pShape : pTag->actor->GetShapes())
            if ((pShape->GetFlags() & PhysShapeFlag::SimulationShape) && n++ == childIndex)
                return pShape;
    }
    return pTag->actor->BodyShape();
}
}

const PhysShape* PhysShapeOfObject(const btCollisionObject* pObject, int childIndex)
{
    const PhysObjectTag* pTag = TagOf(pObject);
    return pTag ? ShapeOfChild(pTag, pObject, childIndex) : nullptr;
}

struct PhysWorldParts
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PhysDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
};

PhysScene* PhysScene::Create(const PhysSceneDesc& desc)
{
    gContactStartedCallback = &OnContactStarted;
    gContactEndedCallback = &OnContactEnded;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;

    auto* pScene = new PhysScene();
    pScene->m_pParts = std::make_unique<PhysWorldParts>();
    pScene->m_pParts->world.getPairCache()->setOverlapFilterCallback(&pScene->m_pParts->filter);
    // A step works out the boxes of moving bodies only: a static or sleeping
    // one keeps its box, and the layer updates it wherever it moves one
    // (SetGlobalPose, shapes of their own, a rebuilt body enters anew). In a
    // level of thousands of platforms and resting crates that is most of them.
    pScene->m_pParts->world.setForceUpdateAllAabbs(false);
    pScene->m_pDebugDrawer = std::make_unique<PhysDebugDrawer>(pScene->m_Lines);
    pScene->m_pParts->world.setDebugDrawer(pScene->m_pDebugDrawer.get());
    pScene->SetGravity(desc.gravity);
    pScene->m_pCallback = desc.simulationEventCallback;
    pScene->userData = desc.userData;
    return pScene;
}

PhysScene::~PhysScene()
{
    m_Destroying = true;
    for (PhysRigidActor* pActor : std::vector<PhysRigidActor*>(m_Actors.begin(), m_Actors.end()))
        pActor->RemoveFromWorld();
    m_Actors.clear();
}

btDiscreteDynamicsWorld* PhysScene::World() const { return &m_pParts->world; }

void PhysScene::SetGravity(const PhysVec3& gravity) { m_pParts->world.setGravity(ToBt(gravity)); }

PhysVec3 PhysScene::GetGravity() const { return FromBt(m_pParts->world.getGravity()); }

void PhysScene::AddActor(PhysRigidActor& actor)
{
    if (actor.GetScene())
    {
        PHYS_REPORT(PhysErrorCode::InvalidOperation, "scene: the actor is already in a scene");
        return;
    }
    m_Actors.insert(&actor);
    m_StepListDirty = true;
    actor.AddToWorld(this);
}

void PhysScene::BeginAddBatch()
{
    if (m_AddBatches++ == 0)
        m_pParts->broadphase.m_deferedcollide = true;
}

void PhysScene::EndAddBatch()
{
    if (m_AddBatches == 0 || --m_AddBatches > 0)
        return;
    FlushPendingActors();
    // No pass for their pairs here: the next step grows every body's box by
    // the contact threshold, and each grown box looks for its pairs then.
    m_pParts->broadphase.m_deferedcollide = false;
}

void PhysScene::QueueForWorld(PhysRigidActor* pActor)
{
    const std::size_t slot = pActor->PendingSlot();
    if (slot < m_PendingActors.size() && m_PendingActors[slot] == pActor)
        return;
    pActor->SetPendingSlot(m_PendingActors.size());
    m_PendingActors.push_back(pActor);
}

void PhysScene::FlushPendingActors()
{
    if (m_PendingActors.empty())
        return;
    std::vector<PhysRigidActor*> pending;
    pending.swap(m_PendingActors);
    // In the bit-reversed order of their arrival: a level lists neighbours one
    // after another, and Bullet's tree, fed neighbours in a row, grows one
    // deep branch per row (a descent of hundreds of nodes for each insert).
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < pending.size())
        ++bits;
    m_FlushOrder.clear();
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i)
    {
        std::size_t r = 0;
        for (unsigned b = 0; b < bits; ++b)
            r |= ((i >> b) & 1u) << (bits - 1 - b);
        if (r < pending.size() && pending[r])
            m_FlushOrder.push_back(r);
    }
    // That order jumps across the actors' memory: the next ones are fetched
    // while one enters the world.
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < m_FlushOrder.size(); ++k)
    {
        if (k + kAhead < m_FlushOrder.size())
            pending[m_FlushOrder[k + kAhead]]->PrefetchForInsert();
        // Every entry is alive or null: RemoveActor empties the slot of a
        // released actor. One that left the scene otherwise stays out.
        PhysRigidActor* pActor = pending[m_FlushOrder[k]];
        pActor->SetPendingSlot(static_cast<std::size_t>(-1));
        if (pActor->GetScene() == this)
            pActor->InsertIntoWorld();
    }
    // The queue keeps its room for the next level's batch.
    pending.clear();
    if (m_PendingActors.empty())
        m_PendingActors.swap(pending);
}

void PhysScene::RemoveActor(PhysRigidActor& actor, bool wakeOnLostTouch)
{
    if (actor.GetScene() != this)
    {
        PHYS_REPORT(PhysErrorCode::InvalidOperation, "scene: the actor is not in this scene");
        return;
    }
    std::vector<PhysRigidActor*> touching;
    for (const ActorPair& key : TouchKeysOf(&actor))
        if (m_Touches.at(key).count > 0)
            touching.push_back(key.first == &actor ? key.second : key.first);
    // Still waiting for its batch: the queue must not keep the address (the
    // actor is freed next, and a newer one may get it).
    if (const std::size_t slot = actor.PendingSlot(); slot < m_PendingActors.size() && m_PendingActors[slot] == &actor)
        m_PendingActors[slot] = nullptr;
    actor.RemoveFromWorld();
    m_Actors.erase(&actor);
    m_StepListDirty = true;
    ForgetActor(&actor);
    if (wakeOnLostTouch)
        for (PhysRigidActor* pOther : touching)
            if (m_Actors.count(pOther))
                pOther->WakeUp();
}

// An actor's touches are the keys that start with it, and those its other
// index lists: no pass over every touch of the scene (emptying a level of
// thousands of resting crates made one per crate).
std::vector<PhysScene::ActorPair> PhysScene::TouchKeysOf(PhysRigidActor* pActor) const
{
    std::vector<ActorPair> keys;
    for (auto it = m_Touches.lower_bound(ActorPair{pActor, nullptr});
         it != m_Touches.end() && it->first.first == pActor; ++it)
        keys.push_back(it->first);
    for (auto it = m_TouchesBySecond.lower_bound(ActorPair{pActor, nullptr});
         it != m_TouchesBySecond.end() && it->first == pActor; ++it)
        keys.push_back(ActorPair{it->second, it->first});
    return keys;
}

void PhysScene::EraseTouch(std::map<ActorPair, Touch>::iterator it)
{
    m_TouchesBySecond.erase(ActorPair{it->first.second, it->first.first});
    m_Touches.erase(it);
}

void PhysScene::ForgetActor(PhysRigidActor* pActor)
{
    for (const ActorPair& key : TouchKeysOf(pActor))
        EraseTouch(m_Touches.find(key));
    for (auto it = m_TriggerInside.begin(); it != m_TriggerInside.end();)
        it = (it->triggerActor == pActor || it->otherActor == pActor) ? m_TriggerInside.erase(it) : std::next(it);
}

void PhysScene::ForgetShape(PhysShape* pShape)
{
    for (auto it = m_TriggerInside.begin(); it != m_TriggerInside.end();)
        it = (it->trigger == pShape || it->other == pShape) ? m_TriggerInside.erase(it) : std::next(it);
}

void PhysScene::AddObject(btCollisionObject* pObject) { m_pParts->world.addCollisionObject(pObject, -1, -1); }

void PhysScene::RemoveObject(btCollisionObject* pObject) { m_pParts->world.removeCollisionObject(pObject); }

// Bullet consults the pair rule only when a broadphase pair is created. After
// a filter change, pairs that are now suppressed are removed and pairs that
// are now allowed are added; pairs whose outcome is unchanged are kept as they
// are, so their touches report nothing new.
void PhysScene::Refilter(btCollisionObject* pObject)
{
    btBroadphaseProxy* pProxy = pObject->getBroadphaseHandle();
    if (!pProxy)
        return;
    btOverlappingPairCache* pCache = m_pParts->world.getPairCache();
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> removed;
    btBroadphasePairArray& pairs = pCache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
    {
        btBroadphasePair& pair = pairs[i];
        if (pair.m_pProxy0 != pProxy && pair.m_pProxy1 != pProxy)
            continue;
        if (!ShouldPair(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                        static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
            removed.emplace_back(pair.m_pProxy0, pair.m_pProxy1);
    }
    for (const auto& [p0, p1] : removed)
        pCache->removeOverlappingPair(p0, p1, &m_pParts->dispatcher);

    struct Collect final : btBroadphaseAabbCallback
    {
        std::vector<btBroadphaseProxy*> proxies;
        bool process(const btBroadphaseProxy* p) override
        {
            proxies.push_back(const_cast<btBroadphaseProxy*>(p));
            return true;
        }
    } collect;
    m_pParts->broadphase.aabbTest(pProxy->m_aabbMin, pProxy->m_aabbMax, collect);
    for (btBroadphaseProxy* pOther : collect.proxies)
    {
        if (pOther == pProxy || pCache->findPair(pProxy, pOther))
            continue;
        pCache->addOverlappingPair(pProxy, pOther); // applies the rule itself
    }
}

void PhysScene::OnManifoldStarted(btPersistentManifold* pManifold)
{
    if (m_Destroying)
        return;
    PhysRigidActor* pA = TagOf(pManifold->getBody0())->actor;
    PhysRigidActor* pB = TagOf(pManifold->getBody1())->actor;
    const ActorPair key = KeyOf(pA, pB);
    const auto [it, added] = m_Touches.try_emplace(key);
    if (added)
        m_TouchesBySecond.insert(ActorPair{key.second, key.first});
    Touch& touch = it->second;
    if (!touch.first)
    {
        touch.first = pA;
        touch.second = pB;
    }
    if (!touch.queued)
    {
        touch.wasTouching = touch.count > 0;
        touch.queued = true;
        m_TouchQueue.push_back(key);
    }
    if (++touch.count == 1)
        touch.foundInStep = true;
    touch.manifolds.push_back(pManifold);
}

void PhysScene::OnManifoldEnded(btPersistentManifold* pManifold)
{
    if (m_Destroying)
        return;
    const ActorPair key = KeyOf(TagOf(pManifold->getBody0())->actor, TagOf(pManifold->getBody1())->actor);
    auto it = m_Touches.find(key);
    if (it == m_Touches.end())
        return;
    Touch& touch = it->second;
    auto m = std::find(touch.manifolds.begin(), touch.manifolds.end(), pManifold);
    if (m == touch.manifolds.end())
        return;
    touch.manifolds.erase(m);
    if (!touch.queued)
    {
        touch.wasTouching = touch.count > 0;
        touch.queued = true;
        m_TouchQueue.push_back(key);
    }
    --touch.count;
}

void PhysScene::Simulate(float dt)
{
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    FlushPendingActors(); // a step inside a batch finds their pairs itself
    if (m_StepListDirty)
    {
        m_StepListDirty = false;
        m_StepActors.clear();
        for (PhysRigidActor* pActor : m_Actors)
            if (pActor->HasStepWork())
                m_StepActors.push_back(pActor);
    }
    for (PhysRigidActor* pActor : m_StepActors)
        pActor->BeginStep();
    m_pParts->world.stepSimulation(dt, 0);
    ++m_StepIndex;
    for (PhysRigidActor* pActor : m_StepActors)
        pActor->EndStep(m_StepIndex);
    m_Stepped = true;
}

bool PhysScene::FetchResults(bool)
{
    if (!m_Stepped)
        return true;
    m_Stepped = false;
    DeliverContacts();
    DeliverTriggers();
    return true;
}

void PhysScene::DeliverContacts()
{
    struct Report
    {
        PhysContactPair pair;
        std::vector<PhysContactPairPoint> points;
    };
    std::vector<Report> reports;
    std::vector<ActorPair> queue;
    queue.swap(m_TouchQueue);
    for (const ActorPair& key : queue)
    {
        auto it = m_Touches.find(key);
        if (it == m_Touches.end())
            continue;
        Touch& touch = it->second;
        touch.queued = false;
        const bool now = touch.count > 0;
        uint32_t flags = 0;
        if (!touch.wasTouching && now)
            flags = PhysContactPairFlag::ActorPairHasFirstTouch;
        else if (touch.wasTouching && !now)
            flags = PhysContactPairFlag::ActorPairLostTouch;
        else if (!touch.wasTouching && !now && touch.foundInStep)
            flags = PhysContactPairFlag::ActorPairHasFirstTouch | PhysContactPairFlag::ActorPairLostTouch;
        if (flags & PhysContactPairFlag::ActorPairHasFirstTouch)
            touch.reported = PhysFilterPair(false, touch.first->BodyFilterData(), false,
                                            touch.second->BodyFilterData()) == PhysPairKind::ContactReported;
        touch.foundInStep = false;
        touch.wasTouching = now;
        if (flags && touch.reported)
        {
            Report report;
            report.pair.actors[0] = touch.first;
            report.pair.actors[1] = touch.second;
            report.pair.shapes[0] = const_cast<PhysShape*>(touch.first->BodyShape());
            report.pair.shapes[1] = const_cast<PhysShape*>(touch.second->BodyShape());
            report.pair.flags = flags;
            if (now && (flags & PhysContactPairFlag::ActorPairHasFirstTouch))
            {
                for (btPersistentManifold* pManifold : touch.manifolds)
                {
                    const bool sameOrder = TagOf(pManifold->getBody0())->actor == touch.first;
                    for (int i = 0; i < pManifold->getNumContacts(); ++i)
                    {
                        const btManifoldPoint& point = pManifold->getContactPoint(i);
                        // The normal points from the second actor toward the first.
                        const btVector3 normal = sameOrder ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
                        PhysContactPairPoint out;
                        out.position = FromBt(sameOrder ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
                        out.separation = point.getDistance();
                        out.normal = FromBt(normal);
                        out.impulse = FromBt(normal * point.getAppliedImpulse());
                        report.points.push_back(out);
                    }
                }
            }
            reports.push_back(std::move(report));
        }
        if (!now)
            EraseTouch(it);
    }
    for (Report& report : reports)
    {
        if (!m_pCallback)
            break;
        // A receiver may release actors; those get nothing further.
        if (!m_Actors.count(report.pair.actors[0]) || !m_Actors.count(report.pair.actors[1]))
            continue;
        report.pair.contactCount = static_cast<uint32_t>(report.points.size());
        report.pair.points = report.points.empty() ? nullptr : report.points.data();
        m_pCallback->OnContact(&report.pair, 1);
    }
}

void PhysScene::CollectTriggerPairs(std::set<TriggerKey>& inside) const
{
    btCollisionDispatcher& dispatcher = m_pParts->dispatcher;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i)
    {
        const btPersistentManifold* pManifold = dispatcher.getManifoldByIndexInternal(i);
        const PhysObjectTag* pTag0 = TagOf(pManifold->getBody0());
        const PhysObjectTag* pTag1 = TagOf(pManifold->getBody1());
        if (!pTag0 || !pTag1)
            continue;
        const bool trigger0 = IsTriggerTag(pTag0);
        if (!trigger0 && !IsTriggerTag(pTag1))
            continue;
        const PhysObjectTag* pTrigger = trigger0 ? pTag0 : pTag1;
        const PhysObjectTag* pOther = trigger0 ? pTag1 : pTag0;
        const btCollisionObject* pOtherObject = trigger0 ? pManifold->getBody1() : pManifold->getBody0();
        // Exact overlap, not the bounding boxes.
        for (int j = 0; j < pManifold->getNumContacts(); ++j)
        {
            const btManifoldPoint& point = pManifold->getContactPoint(j);
            if (point.getDistance() > 0.0f)
                continue;
            const PhysShape* pOtherShape =
                ShapeOfChild(pOther, pOtherObject, trigger0 ? point.m_index1 : point.m_index0);
            inside.insert(
                TriggerKey{pTrigger->shape, const_cast<PhysShape*>(pOtherShape), pTrigger->actor, pOther->actor});
        }
    }
}

void PhysScene::DeliverTriggers()
{
    std::set<TriggerKey> inside;
    CollectTriggerPairs(inside);
    std::vector<PhysTriggerPair> reports;
    for (const TriggerKey& key : inside)
        if (!m_TriggerInside.count(key))
            reports.push_back(PhysTriggerPair{key.trigger, key.triggerActor, key.other, key.otherActor,
                                              PhysPairStatus::TouchFound, 0});
    for (const TriggerKey& key : m_TriggerInside)
        if (!inside.count(key))
            reports.push_back(PhysTriggerPair{key.trigger, key.triggerActor, key.other, key.otherActor,
                                              PhysPairStatus::TouchLost, 0});
    m_TriggerInside.swap(inside);
    for (const PhysTriggerPair& report : reports)
    {
        if (!m_pCallback)
            break;
        if (!m_Actors.count(report.triggerActor) || !m_Actors.count(report.otherActor))
            continue;
        m_pCallback->OnTrigger(&report, 1);
    }
}

namespace
{
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback
{
    RayCallback(const btVector3& from, const btVector3& to, const PhysQueryFilterData& filter)
        : ClosestRayResultCallback(from, to), m_Filter(filter)
    {
    }

    bool needsCollision(btBroadphaseProxy* pProxy) const override
    {
        const PhysObjectTag* pTag = TagOf(static_cast<btCollisionObject*>(pProxy->m_clientObject));
        if (!pTag)
            return false;
        const PhysShape* pShape = pTag->shape ? pTag->shape : pTag->actor->BodyShape();
        if (!pShape || !(pShape->GetFlags() & PhysShapeFlag::SceneQueryShape))
            return false;
        if ((m_Filter.flags & PhysQueryFlag::NoTriggers) && (pShape->GetFlags() & PhysShapeFlag::TriggerShape))
            return false;
        const uint32_t kind = pTag->actor->IsStatic() ? PhysQueryFlag::Static : PhysQueryFlag::Dynamic;
        if (!(m_Filter.flags & kind))
            return false;
        return PhysQueryPasses(m_Filter.data, pShape->GetQueryFilterData());
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        m_Child = (result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart == -1)
                      ? result.m_localShapeInfo->m_triangleIndex
                      : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const PhysQueryFilterData& m_Filter;
    int m_Child = -1;
};
}

bool PhysScene::Raycast(const PhysVec3& origin, const PhysVec3& unitDir, float maxDistance, PhysRaycastBuffer& hit,
                        uint32_t hitFlags, const PhysQueryFilterData& filter) const
{
    hit = PhysRaycastBuffer{};
    const_cast<PhysScene*>(this)->FlushPendingActors(); // queries see every actor
    const btVector3 from = ToBt(origin);
    const btVector3 dir = ToBt(unitDir);
    if (!(maxDistance > 0.0f) || !std::isfinite(maxDistance) || !std::isfinite(from.length2()) ||
        !std::isfinite(dir.length2()) || dir.fuzzyZero())
        return false;
    const btVector3 to = from + dir.normalized() * maxDistance;
    RayCallback callback(from, to, filter);
    if (!(hitFlags & PhysHitFlag::MeshBothSides))
        callback.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    m_pParts->world.rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    const PhysObjectTag* pTag = TagOf(callback.m_collisionObject);
    hit.hasBlock = true;
    hit.block.actor = pTag->actor;
    hit.block.shape = const_cast<PhysShape*>(ShapeOfChild(pTag, callback.m_collisionObject, callback.m_Child));
    hit.block.position = FromBt(callback.m_hitPointWorld);
    hit.block.normal = FromBt(callback.m_hitNormalWorld.normalized());
    hit.block.distance = callback.m_closestHitFraction * maxDistance;
    hit.block.flags = hitFlags & PhysHitFlag::Default;
    return true;
}

void PhysScene::SetVisualizationParameter(PhysVisualization parameter, float value)
{
    m_Visualization[static_cast<int>(parameter)] = value;
}

float PhysScene::GetVisualizationParameter(PhysVisualization parameter) const
{
    return m_Visualization[static_cast<int>(parameter)];
}

const std::vector<PhysDebugLine>& PhysScene::GetRenderBuffer()
{
    m_Lines.clear();
    if (m_Visualization[static_cast<int>(PhysVisualization::Scale)] <= 0.0f)
        return m_Lines;
    int mode = 0;
    auto on = [&](PhysVisualization p) { return m_Visualization[static_cast<int>(p)] > 0.0f; };
    if (on(PhysVisualization::CollisionShapes))
        mode |= btIDebugDraw::DBG_DrawWireframe;
    if (on(PhysVisualization::JointLocalFrames))
        mode |= btIDebugDraw::DBG_DrawConstraints;
    if (on(PhysVisualization::JointLimits))
        mode |= btIDebugDraw::DBG_DrawConstraintLimits;
    if (on(PhysVisualization::ContactPoints))
        mode |= btIDebugDraw::DBG_DrawContactPoints;
    if (on(PhysVisualization::BoundingBoxes))
        mode |= btIDebugDraw::DBG_DrawAabb;
    m_pDebugDrawer->setDebugMode(mode);
    if (mode)
        m_pParts->world.debugDrawWorld();
    return m_Lines;
}

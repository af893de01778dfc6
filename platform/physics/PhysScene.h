#pragma once
#include "platform/physics/PhysTypes.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

class PhysRigidActor;
class PhysShape;
class PhysSimulationEventCallback;
class PhysDebugDrawer;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btPersistentManifold;
struct PhysWorldParts;

struct PhysSceneDesc
{
    PhysVec3 gravity{0.0f, -9.81f, 0.0f};
    PhysSimulationEventCallback* simulationEventCallback = nullptr;
    void* userData = nullptr;
};

enum class PhysVisualization
{
    Scale,
    CollisionShapes,
    JointLimits,
    JointLocalFrames,
    ContactPoints,
    BoundingBoxes,
};

// One physics world. Stepped with Simulate(dt) then FetchResults(), which
// delivers the step's contact and trigger reports.
class PhysScene final
{
public:
    static PhysScene* Create(const PhysSceneDesc& desc);
    ~PhysScene();
    PhysScene(const PhysScene&) = delete;
    PhysScene& operator=(const PhysScene&) = delete;

    void AddActor(PhysRigidActor& actor);
    // Actors added between these two calls (a level being read) wait, and
    // enter the broadphase when the last one closes: in an order that keeps
    // Bullet's tree shallow, and without a search for pairs each (the next
    // step finds them). They nest; a step or a query flushes the waiting.
    void BeginAddBatch();
    void EndAddBatch();
    bool IsBatching() const { return m_AddBatches > 0; }
    void RemoveActor(PhysRigidActor& actor, bool wakeOnLostTouch = true);
    uint32_t GetNbActors() const { return static_cast<uint32_t>(m_Actors.size()); }
    bool HasActor(const PhysRigidActor* pActor) const
    {
        return m_Actors.count(const_cast<PhysRigidActor*>(pActor)) != 0;
    }

    void SetSimulationEventCallback(PhysSimulationEventCallback* pCallback) { m_pCallback = pCallback; }
    PhysSimulationEventCallback* GetSimulationEventCallback() const { return m_pCallback; }
    void SetGravity(const PhysVec3& gravity);
    PhysVec3 GetGravity() const;

    // One variable step of dt seconds (nothing for dt <= 0).
    void Simulate(float dt);
    // Delivers the reports of the last step. Always complete on return.
    bool FetchResults(bool block = true);

    // Closest blocking hit. Shapes without the scene-query flag are skipped;
    // trigger shapes are included; filter.flags picks static and/or dynamic
    // actors; filter.data filters by the shapes' query filter data.
    bool Raycast(const PhysVec3& origin, const PhysVec3& unitDir, float maxDistance, PhysRaycastBuffer& hit,
                 uint32_t hitFlags = PhysHitFlag::Default,
                 const PhysQueryFilterData& filter = PhysQueryFilterData{}) const;

    void SetVisualizationParameter(PhysVisualization parameter, float value);
    float GetVisualizationParameter(PhysVisualization parameter) const;
    // Lines of the current state, in world space (empty while Scale is 0).
    const std::vector<PhysDebugLine>& GetRenderBuffer();

    void* userData = nullptr;

    // Layer internals.
    btDiscreteDynamicsWorld* World() const;
    void AddObject(btCollisionObject* pObject);
    void RemoveObject(btCollisionObject* pObject);
    // Re-applies the pair rule to an object's existing and possible pairs.
    void Refilter(btCollisionObject* pObject);
    // An actor of the scene waiting for the add batch to close (once: one
    // rebuilt while it waits keeps its place).
    void QueueForWorld(PhysRigidActor* pActor);
    // The waiting actors into the world (before a step or a query).
    void FlushPendingActors();
    // An actor entered or left the world, or changed what it does around a
    // step: the list of actors with work around a step is made again.
    void MarkStepListDirty() { m_StepListDirty = true; }
    // Drops the tracking of a shape that leaves the scene (no reports).
    void ForgetShape(PhysShape* pShape);
    unsigned long long StepIndex() const { return m_StepIndex; }
    void OnManifoldStarted(btPersistentManifold* pManifold);
    void OnManifoldEnded(btPersistentManifold* pManifold);

private:
    PhysScene() = default;

    using ActorPair = std::pair<PhysRigidActor*, PhysRigidActor*>;
    struct Touch
    {
        PhysRigidActor* first = nullptr; // orientation of the first manifold seen
        PhysRigidActor* second = nullptr;
        int count = 0;
        bool wasTouching = false;
        bool queued = false;
        bool reported = false;
        bool foundInStep = false;
        std::vector<btPersistentManifold*> manifolds;
    };
    struct TriggerKey
    {
        PhysShape* trigger;
        PhysShape* other;
        PhysRigidActor* triggerActor;
        PhysRigidActor* otherActor;
        bool operator<(const TriggerKey& o) const
        {
            return trigger != o.trigger ? trigger < o.trigger : other < o.other;
        }
    };

    static ActorPair KeyOf(PhysRigidActor* a, PhysRigidActor* b) { return a < b ? ActorPair{a, b} : ActorPair{b, a}; }
    std::vector<ActorPair> TouchKeysOf(PhysRigidActor* pActor) const;
    void EraseTouch(std::map<ActorPair, Touch>::iterator it);
    void ForgetActor(PhysRigidActor* pActor);
    void DeliverContacts();
    void DeliverTriggers();
    void CollectTriggerPairs(std::set<TriggerKey>& inside) const;

    std::unique_ptr<PhysWorldParts> m_pParts;
    std::unique_ptr<PhysDebugDrawer> m_pDebugDrawer;
    PhysSimulationEventCallback* m_pCallback = nullptr;
    std::unordered_set<PhysRigidActor*> m_Actors;
    std::map<ActorPair, Touch> m_Touches;
    std::set<ActorPair> m_TouchesBySecond; // each key of m_Touches, its actors swapped
    std::vector<ActorPair> m_TouchQueue;
    std::set<TriggerKey> m_TriggerInside;
    std::vector<PhysDebugLine> m_Lines;
    float m_Visualization[6] = {0, 0, 0, 0, 0, 0};
    unsigned long long m_StepIndex = 0;
    int m_AddBatches = 0;
    // Null where a waiting actor was removed (each knows its slot).
    std::vector<PhysRigidActor*> m_PendingActors;
    std::vector<std::size_t> m_FlushOrder; // slots of the queue, kept for the next batch
    // The kinematic actors and those with shapes of their own (triggers):
    // the rest (most of a level's bodies) need nothing before or after a step.
    std::vector<PhysRigidActor*> m_StepActors;
    bool m_StepListDirty = false;
    bool m_Stepped = false;
    bool m_Destroying = false;
};

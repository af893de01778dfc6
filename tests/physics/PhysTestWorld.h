/*
 * Builds a physics scene whose simulation callback records every contact and trigger report, so
 * tests can add boxes, step, and then inspect what arrived. PhysTestWorld owns both the callback
 * and the scene. The constructor hands the callback's address to the scene description before
 * creating the scene. Member order destroys the scene before the callback it points at. Box adds
 * each actor to the scene and to the actors list, the destructor releases whatever is still
 * listed, and Release takes an actor off the list first so it is never released twice.
 */
#pragma once
// A small fixture world for the physics layer tests: a scene whose reports
// are recorded, and helpers to make bodies.
#include "platform/physics/PhysD6Joint.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysScene.h"
#include "platform/physics/PhysShape.h"
#include "platform/physics/PhysSimulationEventCallback.h"

#include <memory>
#include <string>
#include <vector>

// One contact report, with its points copied into an owned vector so the record does not depend on
// the array handed to OnContact.
struct RecordedContact
{
    PhysRigidActor* a;
    PhysRigidActor* b;
    uint32_t flags;
    std::vector<PhysContactPairPoint> points;
};

// One trigger report; CountTriggers compares its status by exact value.
struct RecordedTrigger
{
    PhysShape* trigger;
    PhysShape* other;
    uint32_t status;
};

class RecordingCallback final : public PhysSimulationEventCallback
{
public:
    // Appends one record per pair, in the order given, copying contactCount points starting at
    // p.points; a pair with a count of zero records an empty point vector.
    void OnContact(const PhysContactPair* pPairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            const PhysContactPair& p = pPairs[i];
            contacts.push_back(RecordedContact{p.actors[0], p.actors[1], p.flags,
                                               std::vector<PhysContactPairPoint>(p.points, p.points + p.contactCount)});
        }
    }
    void OnTrigger(const PhysTriggerPair* pPairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
            triggers.push_back(RecordedTrigger{pPairs[i].triggerShape, pPairs[i].otherShape, pPairs[i].status});
    }
    // Counts contacts whose flags share any bit with flag, so an OR of two flags counts contacts
    // having either; flags 0b101 tested with 0b100 counts 1.
    int Count(uint32_t flag) const
    {
        int n = 0;
        for (const auto& c : contacts)
            n += (c.flags & flag) ? 1 : 0;
        return n;
    }
    // Exact equality, unlike Count's bit test, so statuses cannot be combined here.
    int CountTriggers(uint32_t status) const
    {
        int n = 0;
        for (const auto& t : triggers)
            n += t.status == status ? 1 : 0;
        return n;
    }
    std::vector<RecordedContact> contacts;
    std::vector<RecordedTrigger> triggers;
};

class PhysTestWorld
{
public:
    PhysTestWorld()
    {
        PhysSceneDesc desc;
        desc.simulationEventCallback = &callback;
        scene.reset(PhysScene::Create(desc));
    }
    // Releases only the actors still listed; any passed to Release were already erased.
    ~PhysTestWorld()
    {
        for (PhysRigidActor* pActor : actors)
            pActor->Release();
    }

    // Sets only the position; the rotation keeps PhysTransform's default.
    static PhysTransform At(float x, float y, float z)
    {
        PhysTransform t;
        t.p = PhysVec3{x, y, z};
        return t;
    }

    // A trigger box gets TriggerShape in place of SimulationShape, but every box stays a query
    // shape, and one filter serves both simulation and queries. The kinematic flag is set before
    // the shape is made and before the actor joins the scene.
    PhysRigidActor* Box(bool isStatic, const PhysVec3& position, const PhysVec3& half,
                        PhysFilterData filter = {1, 0, 0, 0}, bool trigger = false, bool kinematic = false)
    {
        PhysRigidActor* pActor = isStatic ? PhysRigidActor::CreateStatic(At(position.x, position.y, position.z))
                                          : PhysRigidActor::CreateDynamic(At(position.x, position.y, position.z));
        if (kinematic)
            pActor->SetKinematic(true);
        uint32_t flags =
            PhysShapeFlag::SceneQueryShape | (trigger ? PhysShapeFlag::TriggerShape : PhysShapeFlag::SimulationShape);
        PhysShape* pShape = pActor->CreateShape(PhysGeometry::Box(half), material, flags);
        pShape->SetSimulationFilterData(filter);
        pShape->SetQueryFilterData(filter);
        scene->AddActor(*pActor);
        actors.push_back(pActor);
        return pActor;
    }

    // Half-extents 50 × 0.5 × 50 centred at y -0.5 put the top face at y 0.
    PhysRigidActor* Ground(PhysFilterData filter = {1, 0, 0, 0})
    {
        return Box(true, PhysVec3{0, -0.5f, 0}, PhysVec3{50, 0.5f, 50}, filter);
    }

    // Erases from the list before releasing so the destructor cannot release the same actor again.
    void Release(PhysRigidActor* pActor)
    {
        std::erase(actors, pActor);
        pActor->Release();
    }

    // Each step blocks in FetchResults(true) before the next Simulate, so steps never overlap.
    void Step(int n = 1, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i)
        {
            scene->Simulate(dt);
            scene->FetchResults(true);
        }
    }

    // Shared by every shape Box creates; declared first, so it is destroyed last.
    PhysMaterial material{0.5f, 0.5f, 0.0f};
    RecordingCallback callback;
    std::unique_ptr<PhysScene> scene;
    std::vector<PhysRigidActor*> actors;
};

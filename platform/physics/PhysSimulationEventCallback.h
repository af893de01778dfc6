#pragma once
#include "platform/physics/PhysTypes.h"

class PhysRigidActor;
class PhysShape;

namespace PhysContactPairFlag
{
enum : uint32_t
{
    RemovedShape0 = 1,
    RemovedShape1 = 2,
    ActorPairHasFirstTouch = 4,
    ActorPairLostTouch = 8,
};
}

namespace PhysPairStatus
{
enum : uint32_t
{
    TouchFound = 4,
    TouchLost = 16,
};
}

namespace PhysTriggerPairFlag
{
enum : uint32_t
{
    RemovedShapeTrigger = 1,
    RemovedShapeOther = 2,
};
}

// Touch change of an actor pair (tracked per actor pair: found on the first
// touching shape pair, lost when the last one stops). A pair that starts and
// stops touching within one step carries both flags and no points.
struct PhysContactPair
{
    PhysShape* shapes[2] = {nullptr, nullptr};
    PhysRigidActor* actors[2] = {nullptr, nullptr};
    uint32_t flags = 0;
    uint32_t contactCount = 0;
    const PhysContactPairPoint* points = nullptr;

    // Copies up to capacity points; returns how many were copied.
    uint32_t ExtractContacts(PhysContactPairPoint* pOut, uint32_t capacity) const;
};

// Trigger reports are per shape pair.
struct PhysTriggerPair
{
    PhysShape* triggerShape = nullptr;
    PhysRigidActor* triggerActor = nullptr;
    PhysShape* otherShape = nullptr;
    PhysRigidActor* otherActor = nullptr;
    uint32_t status = 0;
    uint32_t flags = 0;
};

// Reports of one step, delivered by PhysScene::FetchResults on the calling
// thread, one pair per call. An actor released by a receiver gets no further
// reports.
class PhysSimulationEventCallback
{
public:
    virtual ~PhysSimulationEventCallback() = default;
    virtual void OnConstraintBreak() {}
    virtual void OnWake() {}
    virtual void OnSleep() {}
    virtual void OnContact(const PhysContactPair* pPairs, uint32_t count) = 0;
    virtual void OnTrigger(const PhysTriggerPair* pPairs, uint32_t count) = 0;
};

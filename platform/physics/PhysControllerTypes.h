#pragma once
#include "platform/physics/PhysTypes.h"

class PhysCapsuleController;
class PhysRigidActor;
class PhysShape;
class PhysMaterial;

namespace PhysControllerCollisionFlag
{
enum : uint8_t
{
    Sides = 1,
    Up = 2,
    Down = 4,
};
}

namespace PhysControllerBehaviorFlag
{
enum : uint32_t
{
    CanRideOnObject = 1,
    Slide = 2,
};
}

enum class PhysCapsuleClimbingMode
{
    Easy = 0,
    Constrained = 1,
};

enum class PhysNonWalkableMode
{
    PreventClimbing = 0,
    PreventClimbingAndForceSliding = 1,
};

// A hit on a shape during a move. The normal points from the surface toward
// the capsule (+Y on flat ground).
struct PhysControllerShapeHit
{
    PhysCapsuleController* controller = nullptr;
    PhysExtendedVec3 worldPos{};
    PhysVec3 worldNormal{};
    PhysVec3 dir{};
    float length = 0.0f;
    PhysShape* shape = nullptr;
    PhysRigidActor* actor = nullptr;
    uint32_t triangleIndex = 0;
};

struct PhysControllersHit
{
    PhysCapsuleController* controller = nullptr;
    PhysExtendedVec3 worldPos{};
    PhysVec3 worldNormal{};
    PhysVec3 dir{};
    float length = 0.0f;
    PhysCapsuleController* other = nullptr;
};

class PhysUserControllerHitReport
{
public:
    virtual ~PhysUserControllerHitReport() = default;
    virtual void OnShapeHit(const PhysControllerShapeHit& hit) = 0;
    virtual void OnControllerHit(const PhysControllersHit& hit) = 0;
    virtual void OnObstacleHit() {}
};

class PhysControllerBehaviorCallback
{
public:
    virtual ~PhysControllerBehaviorCallback() = default;
    virtual uint32_t GetBehaviorFlags(const PhysShape& shape, const PhysRigidActor& actor) = 0;
    virtual uint32_t GetBehaviorFlags(const PhysCapsuleController& controller) = 0;
};

// Which shapes a move collides with: filterData (when given) is compared
// with the shapes' query filter data as scene queries do; filterFlags picks
// static and/or dynamic actors.
struct PhysControllerFilters
{
    const PhysFilterData* filterData = nullptr;
    uint32_t filterFlags = PhysQueryFlag::Static | PhysQueryFlag::Dynamic;
};

// height is the distance between the two cap centres (total height is
// height + 2 * radius); position is the capsule's centre.
struct PhysCapsuleControllerDesc
{
    PhysExtendedVec3 position{};
    PhysVec3 upDirection{0.0f, 1.0f, 0.0f};
    float slopeLimit = 0.707f; // cosine of the steepest walkable slope
    float contactOffset = 0.1f;
    float stepOffset = 0.5f;
    float radius = 0.0f;
    float height = 0.0f;
    PhysCapsuleClimbingMode climbingMode = PhysCapsuleClimbingMode::Easy;
    PhysNonWalkableMode nonWalkableMode = PhysNonWalkableMode::PreventClimbing;
    PhysUserControllerHitReport* reportCallback = nullptr;
    PhysControllerBehaviorCallback* behaviorCallback = nullptr;
    const PhysMaterial* material = nullptr;
    void* userData = nullptr;

    bool IsValid() const;
};

#pragma once
#include <cstdint>

// Plain value types of the physics layer. Vectors and quaternions use the
// engine's conventions: left-handed, +Y up, quaternions stored (x, y, z, w).
struct PhysVec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct PhysQuat
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

struct PhysTransform
{
    PhysQuat q{};
    PhysVec3 p{};
};

// Controller positions travel in double precision.
struct PhysExtendedVec3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

// {group, ignore, 0, 0} for every shape of the game; see PhysFilter.h.
struct PhysFilterData
{
    uint32_t word0 = 0, word1 = 0, word2 = 0, word3 = 0;
};

inline bool operator==(const PhysFilterData& a, const PhysFilterData& b)
{
    return a.word0 == b.word0 && a.word1 == b.word1 && a.word2 == b.word2 && a.word3 == b.word3;
}

// One contact point of a touching pair. The normal points from the second
// object of the pair toward the first.
struct PhysContactPairPoint
{
    PhysVec3 position{};
    float separation = 0.0f;
    PhysVec3 normal{};
    uint32_t internalFaceIndex0 = 0;
    PhysVec3 impulse{};
    uint32_t internalFaceIndex1 = 0;
};

// Colours are packed 0xAARRGGBB.
struct PhysDebugLine
{
    PhysVec3 pos0{};
    uint32_t color0 = 0;
    PhysVec3 pos1{};
    uint32_t color1 = 0;
};

enum class PhysForceMode
{
    Force,          // mass * distance / time^2, applied over the next step
    Impulse,        // mass * distance / time
    VelocityChange, // distance / time, mass ignored
    Acceleration,   // distance / time^2, mass ignored
};

namespace PhysShapeFlag
{
enum : uint32_t
{
    SimulationShape = 1,
    SceneQueryShape = 2,
    TriggerShape = 4,
    Visualization = 8,
};
}

namespace PhysHitFlag
{
enum : uint32_t
{
    Position = 1,
    Normal = 2,
    Distance = 4,
    // Triangle meshes are one-sided for rays unless this is given.
    MeshBothSides = 0x80,
    Default = Position | Normal | Distance,
};
}

namespace PhysQueryFlag
{
enum : uint32_t
{
    Static = 1,
    Dynamic = 2,
    // Trigger shapes are passed through (by default a query hits them).
    NoTriggers = 4,
};
}

struct PhysQueryFilterData
{
    PhysFilterData data{};
    uint32_t flags = PhysQueryFlag::Static | PhysQueryFlag::Dynamic;
};

class PhysRigidActor;
class PhysShape;

struct PhysRaycastHit
{
    PhysRigidActor* actor = nullptr;
    PhysShape* shape = nullptr;
    PhysVec3 position{};
    PhysVec3 normal{};
    float distance = 0.0f;
    uint32_t flags = 0; // which of position/normal/distance are valid
};

struct PhysRaycastBuffer
{
    bool hasBlock = false;
    PhysRaycastHit block{};
};

// Error codes of the layer's reports (see PhysErrors.h).
namespace PhysErrorCode
{
enum : int
{
    NoError = 0,
    DebugInfo = 1,
    DebugWarning = 2,
    InvalidParameter = 4,
    InvalidOperation = 8,
    OutOfMemory = 16,
    InternalError = 32,
    Abort = 64,
    PerfWarning = 128,
};
}

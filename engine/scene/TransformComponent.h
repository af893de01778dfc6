#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/math/XMath.h"

#include <cstdint>

class TransformComponent;

// What the transform hands to the physics module each update: the pose it
// would push and what changed in the parent.
struct TransformSyncTerms
{
    XMFLOAT3 WorldPosition; // parent's world position + local position, unrotated
    XMFLOAT4 WorldRotation; // own rotation, then the parent's
    XMFLOAT3 ParentPosition;
    XMFLOAT4 ParentRotation;
    bool HasParent = false;
    bool ParentMoved = false;
    bool ParentTurned = false;
    // True when the caller asked for synchronisation and the transform is
    // initialised: only then may poses be pushed or pulled.
    bool Synchronize = false;
};

// The physics module installs these once it exists; until then transforms
// never refuse a move and never talk to a body.
struct TransformPhysicsHooks
{
    // True when the owner's first component of exact type RigidBodyComponent
    // is static.
    bool (*HasStaticBody)(const GameObject& owner) = nullptr;
    // Runs every UpdateTransforms after the parent terms: reports a body and
    // a controller on one object, pushes changed poses or pulls simulated
    // ones (SetPoseFromPhysics), and clears the change flags when a body or
    // controller exists.
    void (*Synchronize)(TransformComponent& transform, const TransformSyncTerms& terms) = nullptr;
};

// Position, rotation and scale of an object, and its world matrix, world
// pose and directions, derived every update.
class TransformComponent final : public BaseComponent
{
public:
    enum ChangeFlag : std::uint8_t
    {
        PositionChanged = 1,
        RotationChanged = 2,
        ScaleChanged = 4,
    };

    TransformComponent() = default;

    void PostInitialize(const SceneContext& context) override { UpdateTransforms(true); }
    void Update(const SceneContext& context) override { UpdateTransforms(true); }

    // False (with a warning) once initialised when the object's rigid body is
    // static; true otherwise.
    bool CheckConstraints() const;
    void Translate(float x, float y, float z);
    void Translate(const XMFLOAT3& position) { Translate(position.x, position.y, position.z); }
    void Translate(FXMVECTOR position)
    {
        Translate(XMVectorGetX(position), XMVectorGetY(position), XMVectorGetZ(position));
    }
    // Degrees: pitch about x, yaw about y, roll about z.
    void Rotate(float x, float y, float z);
    void Rotate(const XMFLOAT4& quaternion);
    void Rotate(FXMVECTOR quaternion);
    void Scale(float x, float y, float z);
    void Scale(const XMFLOAT3& scale) { Scale(scale.x, scale.y, scale.z); }

    // Works out the world pose from the local one and the parent's; a parent
    // moved since its own pose was worked out is brought up to date first.
    void UpdateTransforms(bool syncPhysics) { UpdateWorld(syncPhysics, true); }

    const XMFLOAT3& GetPosition() const { return m_Position; }
    const XMFLOAT3& GetWorldPosition() const { return m_WorldPosition; }
    const XMFLOAT3& GetScale() const { return m_Scale; }
    const XMFLOAT3& GetWorldScale() const { return m_WorldScale; }
    const XMFLOAT3& GetForward() const { return m_Forward; }
    const XMFLOAT3& GetUp() const { return m_Up; }
    const XMFLOAT3& GetRight() const { return m_Right; }
    const XMFLOAT4& GetRotation() const { return m_Rotation; }
    const XMFLOAT4& GetWorldRotation() const { return m_WorldRotation; }
    const XMFLOAT4X4& GetWorld() const { return m_World; }
    // Changes whenever the world matrix is worked out anew (unique across
    // transforms); 0 before the first time.
    std::uint64_t GetRevision() const { return m_Revision; }
    std::uint8_t GetChangeFlags() const { return m_ChangeFlags; }
    const XMFLOAT3& GetParentWorldPositionCache() const { return m_ParentWorldPositionCache; }
    const XMFLOAT4& GetParentWorldRotationCache() const { return m_ParentWorldRotationCache; }

    // For the physics module: local values pulled from a simulated actor
    // (no constraint check, no change mark), and the flags it consumes.
    void SetPositionFromPhysics(const XMFLOAT3& position) { m_Position = position; }
    void SetRotationFromPhysics(const XMFLOAT4& rotation) { m_Rotation = rotation; }
    void ClearChangeFlags() { m_ChangeFlags = 0; }
    // For the inspector, which forces a pose push for its first updates.
    void SetChangeFlags(std::uint8_t flags) { m_ChangeFlags = flags; }
    // True the first time only, so a repeated error is shown once per
    // transform rather than as a box every frame.
    bool FirstPhysicsConflictReport()
    {
        const bool first = !m_PhysicsConflictReported;
        m_PhysicsConflictReported = true;
        return first;
    }

    static void SetPhysicsHooks(const TransformPhysicsHooks& hooks);
    static const TransformPhysicsHooks& GetPhysicsHooks();

private:
    // updateCaches false leaves the parent caches the physics sync goes by
    // for the object's own update.
    void UpdateWorld(bool syncPhysics, bool updateCaches);
    bool HasStaleWorld() const;

    XMFLOAT3 m_Position{0, 0, 0};
    XMFLOAT3 m_WorldPosition{0, 0, 0};
    XMFLOAT3 m_Scale{1, 1, 1};
    XMFLOAT3 m_WorldScale{1, 1, 1};
    XMFLOAT3 m_Forward{0, 0, 1};
    XMFLOAT3 m_Up{0, 1, 0};
    XMFLOAT3 m_Right{1, 0, 0};
    XMFLOAT4 m_Rotation{0, 0, 0, 1};
    XMFLOAT4 m_WorldRotation{0, 0, 0, 1};
    XMFLOAT4X4 m_World; // all zero until the first update
    // Set by every local change, cleared when the world pose is worked out.
    bool m_WorldStale = true;
    std::uint8_t m_ChangeFlags = 0;
    XMFLOAT3 m_ParentWorldPositionCache{0, 0, 0};
    // All zero, so the first look at an initialised parent counts as a turn.
    XMFLOAT4 m_ParentWorldRotationCache{0, 0, 0, 0};
    bool m_PhysicsConflictReported = false;
    // What the world values were last worked out from: an update that finds
    // the local values and the parent's world as they were (most objects in
    // most frames) keeps them instead of decomposing the matrix again. The
    // revision numbers every computation, process-wide, so a parent made at
    // the address of a deleted one never passes for it.
    XMFLOAT3 m_ComputedPosition{0, 0, 0};
    XMFLOAT3 m_ComputedScale{0, 0, 0};
    XMFLOAT4 m_ComputedRotation{0, 0, 0, 0};
    const TransformComponent* m_pComputedParent = nullptr;
    std::uint64_t m_ComputedParentRevision = 0;
    std::uint64_t m_Revision = 0; // 0: never worked out
};

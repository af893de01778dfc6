/*
 * Stores local position, rotation and scale set by callers, marks the world pose stale, and
 * derives the world matrix, pose and directions in UpdateWorld. The physics module plugs in
 * through process-wide hooks. One hook lets the setters refuse moves on a static body; the other
 * receives the sync terms each update, before the world values are recomputed. A parent whose
 * world is stale is brought up to date before its child reads it.
 */
#include "engine/scene/TransformComponent.h"

#include "engine/core/Logger.h"
#include "engine/scene/GameObject.h"

#include <cstring>

namespace
{
// A function-local static shared by every transform. Both hook pointers stay null until
// SetPhysicsHooks installs them.
TransformPhysicsHooks& Hooks()
{
    static TransformPhysicsHooks hooks;
    return hooks;
}
}

void TransformComponent::SetPhysicsHooks(const TransformPhysicsHooks& hooks) { Hooks() = hooks; }

const TransformPhysicsHooks& TransformComponent::GetPhysicsHooks() { return Hooks(); }

bool TransformComponent::CheckConstraints() const
{
    // Before initialisation every change is allowed, so an object can be placed while it is being
    // built even if it has a static body.
    if (!m_IsInitialized)
        return true;
    if (m_pGameObject && Hooks().HasStaticBody && Hooks().HasStaticBody(*m_pGameObject))
    {
        Logger::LogWarning(L"[TransformComponent] Constraint Broken: GameObject with a static rigid body cannot move!");
        return false;
    }
    return true;
}

void TransformComponent::Translate(float x, float y, float z)
{
    if (!CheckConstraints())
        return;
    // Sets the position outright rather than adding to it.
    m_Position = XMFLOAT3(x, y, z);
    m_ChangeFlags |= PositionChanged;
    m_WorldStale = true;
}

void TransformComponent::Rotate(float x, float y, float z)
{
    if (!CheckConstraints())
        return;
    // The function takes pitch, yaw and roll in radians, so the x, y and z degrees map to
    // rotations about x, y and z.
    XMStoreFloat4(&m_Rotation, XMQuaternionRotationRollPitchYaw(XMConvertToRadians(x), XMConvertToRadians(y),
                                                                XMConvertToRadians(z)));
    m_ChangeFlags |= RotationChanged;
    m_WorldStale = true;
}

void TransformComponent::Rotate(const XMFLOAT4& quaternion)
{
    if (!CheckConstraints())
        return;
    m_Rotation = quaternion;
    m_ChangeFlags |= RotationChanged;
    m_WorldStale = true;
}

void TransformComponent::Rotate(FXMVECTOR quaternion)
{
    XMFLOAT4 stored;
    XMStoreFloat4(&stored, quaternion);
    // Goes through the XMFLOAT4 overload so the constraint check and the change flag are applied
    // in one place.
    Rotate(stored);
}

void TransformComponent::Scale(float x, float y, float z)
{
    if (!CheckConstraints())
        return;
    m_Scale = XMFLOAT3(x, y, z);
    m_ChangeFlags |= ScaleChanged;
    m_WorldStale = true;
}

bool TransformComponent::HasStaleWorld() const
{
    if (m_WorldStale)
        return true;
    const GameObject* pParent = m_pGameObject ? m_pGameObject->GetParent() : nullptr;
    // Recurses up the chain, so the world counts as stale if any ancestor's is.
    return pParent && pParent->GetTransform() && pParent->GetTransform()->HasStaleWorld();
}

void TransformComponent::UpdateWorld(bool syncPhysics, bool updateCaches)
{
    TransformSyncTerms terms;
    terms.WorldPosition = m_Position;
    terms.WorldRotation = m_Rotation;
    terms.ParentRotation = XMFLOAT4(0, 0, 0, 1);
    GameObject* pParent = m_pGameObject ? m_pGameObject->GetParent() : nullptr;
    TransformComponent* pParentTransform = pParent ? pParent->GetTransform() : nullptr;
    // Children usually update after their parents, but an instance's are
    // post-initialised before its root, which was placed after it was read:
    // a child (and a static actor made from its pose) must not take an out
    // of date parent pose.
    if (pParentTransform && pParentTransform->IsInitialized() && pParentTransform->HasStaleWorld())
        pParentTransform->UpdateWorld(false, false);
    if (pParentTransform && pParentTransform->IsInitialized())
    {
        terms.HasParent = true;
        terms.ParentPosition = pParentTransform->m_WorldPosition;
        // Compared with the cache before it is refreshed. When a child brings its parent up to
        // date with updateCaches false, the parent's own caches are left for its own update.
        terms.ParentMoved = !(terms.ParentPosition == m_ParentWorldPositionCache);
        if (updateCaches)
            m_ParentWorldPositionCache = terms.ParentPosition;
        // The pose pushed to physics: the local position is neither rotated
        // nor scaled by the parent here (stored scenes rely on it).
        XMStoreFloat3(&terms.WorldPosition, XMLoadFloat3(&m_ParentWorldPositionCache) + XMLoadFloat3(&m_Position));

        terms.ParentRotation = pParentTransform->m_WorldRotation;
        terms.ParentTurned = !(terms.ParentRotation == m_ParentWorldRotationCache);
        if (updateCaches)
            m_ParentWorldRotationCache = terms.ParentRotation;
        // The own rotation is applied first, then the parent's.
        XMStoreFloat4(&terms.WorldRotation,
                      XMQuaternionMultiply(XMLoadFloat4(&m_Rotation), XMLoadFloat4(&terms.ParentRotation)));
    }
    else if (pParent)
    {
        // A parent whose transform is not initialised still counts as a parent, but the parent
        // terms keep their identity values.
        terms.HasParent = true;
    }
    terms.Synchronize = syncPhysics && m_IsInitialized;
    if (Hooks().Synchronize)
        Hooks().Synchronize(*this, terms);

    const std::uint64_t parentRevision = pParentTransform ? pParentTransform->m_Revision : 0;
    // Runs after the hook, so a pose pulled from physics changes m_Position and is caught here.
    // memcmp compares bits, so 0 against -0 counts as a change. A revision of 0 forces the first
    // computation.
    if (m_Revision != 0 && pParentTransform == m_pComputedParent && parentRevision == m_ComputedParentRevision &&
        std::memcmp(&m_Position, &m_ComputedPosition, sizeof m_Position) == 0 &&
        std::memcmp(&m_Rotation, &m_ComputedRotation, sizeof m_Rotation) == 0 &&
        std::memcmp(&m_Scale, &m_ComputedScale, sizeof m_Scale) == 0)
        return;
    static std::uint64_t s_Revisions = 0;
    m_Revision = ++s_Revisions;
    m_pComputedParent = pParentTransform;
    m_ComputedParentRevision = parentRevision;
    m_ComputedPosition = m_Position;
    m_ComputedRotation = m_Rotation;
    m_ComputedScale = m_Scale;

    // Row vectors: scale, then rotate, then translate, then the parent's world matrix.
    XMMATRIX world = XMMatrixScaling(m_Scale.x, m_Scale.y, m_Scale.z) *
                     XMMatrixRotationQuaternion(XMLoadFloat4(&m_Rotation)) *
                     XMMatrixTranslation(m_Position.x, m_Position.y, m_Position.z);
    if (pParentTransform)
        world = world * XMLoadFloat4x4(&pParentTransform->m_World);
    XMStoreFloat4x4(&m_World, world);
    // Cleared before the decompose, so a collapsed matrix still counts as worked out.
    m_WorldStale = false;

    XMVECTOR scale, rotation, translation;
    // A collapsed world matrix keeps the last good pose and directions.
    if (!XMMatrixDecompose(&scale, &rotation, &translation, world))
        return;
    XMStoreFloat3(&m_WorldPosition, translation);
    XMStoreFloat3(&m_WorldScale, scale);
    XMStoreFloat4(&m_WorldRotation, rotation);

    const XMMATRIX rotationMatrix = XMMatrixRotationQuaternion(rotation);
    const XMVECTOR forward = XMVector3TransformCoord(XMVectorSet(0, 0, 1, 0), rotationMatrix);
    const XMVECTOR right = XMVector3TransformCoord(XMVectorSet(1, 0, 0, 0), rotationMatrix);
    XMStoreFloat3(&m_Forward, forward);
    XMStoreFloat3(&m_Right, right);
    // With no rotation, (0, 0, 1) × (1, 0, 0) gives up = (0, 1, 0).
    XMStoreFloat3(&m_Up, XMVector3Cross(forward, right));
}

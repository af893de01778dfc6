/*
 * Supplies the two hooks that transforms call into physics: one tells whether an object has a
 * static body, the other reconciles a transform with the object's rigid body or, failing that, its
 * controller. Position and rotation are each settled on their own. When the transform changed that
 * part, or its parent moved or turned, its world value is pushed into physics. Otherwise the
 * simulated value is read back into the transform, with the parent's world position subtracted
 * when there is a parent. The change flags are cleared after every sync, so a push happens once
 * per change.
 */
#include "engine/physics/PhysicsTransformSync.h"

#include "engine/core/Logger.h"
#include "engine/physics/ControllerComponent.h"
#include "engine/physics/RigidBodyComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "platform/physics/PhysRigidActor.h"

#include <typeinfo>

namespace
{
// True only when the object's first RigidBodyComponent exists and is static; an object without a
// body gives false.
bool HasStaticBody(const GameObject& owner)
{
    const RigidBodyComponent* pBody = owner.GetComponent<RigidBodyComponent>();
    return pBody && pBody->IsStatic();
}

// Component-wise a - b; the sync uses it to turn a world position into one relative to the parent
// by subtracting the parent's world position.
XMFLOAT3 Minus(const XMFLOAT3& a, const XMFLOAT3& b) { return XMFLOAT3(a.x - b.x, a.y - b.y, a.z - b.z); }

// Each half pushes the changed part together with the body's current value of the other part.
// Example: with PositionChanged set and RotationChanged clear, WorldPosition is pushed with the
// body's rotation, and then the body's rotation is read back into the transform.
void SyncBody(TransformComponent& transform, RigidBodyComponent& body, const TransformSyncTerms& terms)
{
    const PhysRigidActor* pActor = body.GetActor();
    const std::uint8_t flags = transform.GetChangeFlags();
    if ((flags & TransformComponent::PositionChanged) || terms.ParentMoved)
    {
        if (pActor && !pActor->IsStatic())
            body.PushPose(terms.WorldPosition, body.GetRotation());
    }
    else if (pActor)
    {
        const XMFLOAT3 position = body.GetPosition();
        transform.SetPositionFromPhysics(terms.HasParent ? Minus(position, terms.ParentPosition) : position);
    }
    if ((flags & TransformComponent::RotationChanged) || terms.ParentTurned)
    {
        if (pActor && !pActor->IsStatic())
            body.PushPose(body.GetPosition(), terms.WorldRotation);
    }
    else if (pActor)
    {
        const XMFLOAT4 rotation = body.GetRotation();
        XMFLOAT4 local;
        // The local rotation is the body's world rotation multiplied by the inverse of
        // terms.ParentRotation.
        XMStoreFloat4(&local, XMQuaternionMultiply(XMLoadFloat4(&rotation),
                                                   XMQuaternionInverse(XMLoadFloat4(&terms.ParentRotation))));
        transform.SetRotationFromPhysics(local);
    }
    // Without this clear, the next update would push the same change again and overwrite what the
    // simulation did since.
    transform.ClearChangeFlags();
}

// Only the position is synced; the transform's rotation is left as it is. The push happens whether
// or not the controller exists yet, while the read-back needs one.
void SyncController(TransformComponent& transform, ControllerComponent& controller, const TransformSyncTerms& terms)
{
    if ((transform.GetChangeFlags() & TransformComponent::PositionChanged) || terms.ParentMoved)
    {
        controller.PushPosition(terms.WorldPosition);
    }
    else if (controller.GetController())
    {
        const XMFLOAT3 position = controller.GetControllerPosition();
        transform.SetPositionFromPhysics(terms.HasParent ? Minus(position, terms.ParentPosition) : position);
    }
    transform.ClearChangeFlags();
}

void Synchronize(TransformComponent& transform, const TransformSyncTerms& terms)
{
    GameObject* pOwner = transform.GetGameObject();
    if (!pOwner)
        return;
    // Every world update asks (a level's load three times per object): one
    // pass finds both, the first of each type as GetComponent would.
    RigidBodyComponent* pBody = nullptr;
    ControllerComponent* pController = nullptr;
    // Exact typeid matches: each pointer keeps the first component of its type and ignores later
    // ones.
    for (BaseComponent* pComponent : pOwner->GetComponents())
    {
        if (!pComponent)
            continue;
        const std::type_info& type = typeid(*pComponent);
        if (!pBody && type == typeid(RigidBodyComponent))
            pBody = static_cast<RigidBodyComponent*>(pComponent);
        else if (!pController && type == typeid(ControllerComponent))
            pController = static_cast<ControllerComponent*>(pComponent);
    }
    // FirstPhysicsConflictReport limits how often this is logged; the sync below still goes ahead,
    // with the body taking precedence over the controller.
    if (pBody && pController && transform.FirstPhysicsConflictReport())
        Logger::LogError(L"GameObject cannot have RigidBody and Controller!)");
    // Without Synchronize set, only the conflict check above runs.
    if (!terms.Synchronize)
        return;
    if (pBody)
        SyncBody(transform, *pBody, terms);
    else if (pController)
        SyncController(transform, *pController, terms);
}
}

// Each call installs the same two functions, so calling it once per proxy leaves the hooks
// unchanged.
void InstallPhysicsTransformSync()
{
    TransformPhysicsHooks hooks;
    hooks.HasStaticBody = &HasStaticBody;
    hooks.Synchronize = &Synchronize;
    TransformComponent::SetPhysicsHooks(hooks);
}

/*
 * Keeps a marker on the ground below the tracked transform: each frame, a ray cast straight down
 * against static shapes sets the marker's transform to the hit point. With nothing tracked, the
 * frame is spent picking up the spawner's current player and its controller, so the marker moves
 * from the next frame on.
 */
#include "gameplay/components/ProjectGroundComponent.h"

#include "engine/app/GameScene.h"
#include "engine/physics/PhysxProxy.h"
#include "engine/scene/GameObject.h"
#include "gameplay/components/GameState.h"

void ProjectGroundComponent::Update(const SceneContext& context)
{
    if (TrackObject.IsValid())
    {
        // Only shapes whose groups the character does not ignore stop the
        // ray; the body's ignore groups win over the controller's.
        std::uint32_t word0 = 0;
        if (CollisionController.IsValid())
            word0 = ~CollisionController->GetIgnoreGroups();
        // Checked after the controller, so a set body replaces the controller's word; with neither
        // set, the word stays 0.
        if (CollisionBody.IsValid())
            word0 = ~CollisionBody->GetFilterData().word1;

        const XMFLOAT3& origin = TrackObject->GetWorldPosition();
        const GameScene* pScene = m_pGameObject->GetScene();
        const PhysxProxy* pProxy = pScene ? pScene->GetPhysxProxy() : nullptr;
        PhysRaycastBuffer hit;
        PhysQueryFilterData filter;
        filter.data = PhysFilterData{word0, 0, 0, 0};
        filter.flags = PhysQueryFlag::Static;
        TransformComponent* pOwn = m_pGameObject->GetTransform();
        // A miss, or a missing physics proxy, puts the marker MissDrop below the origin: a tracked
        // y of 3 gives -99997.
        if (pProxy &&
            pProxy->Raycast(PhysVec3{origin.x, origin.y, origin.z}, PhysVec3{0.0f, -1.0f, 0.0f}, RayLength, hit,
                            PhysHitFlag::Default, filter) &&
            hit.hasBlock)
            pOwn->Translate(hit.block.position.x, hit.block.position.y, hit.block.position.z);
        else
            pOwn->Translate(origin.x, origin.y - MissDrop, origin.z);
        return;
    }
    const GameState* pState = GameState::GetCurrent();
    if (!TrackPlayer || !pState || !pState->PlayerSpawner.IsValid())
        return;
    // An invalid SpawnedPlayer (no player yet, or gone) is copied as it is, and the next frame
    // tries again.
    TrackObject = pState->PlayerSpawner->SpawnedPlayer;
    if (TrackObject.IsValid())
    {
        if (GameObject* pPlayer = TrackObject->GetGameObject())
            CollisionController.Set(pPlayer->GetComponent<ControllerComponent>());
    }
}

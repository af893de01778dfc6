#include "gameplay/components/SpringArmComponent.h"

#include "engine/app/GameScene.h"
#include "engine/physics/ControllerComponent.h"
#include "engine/physics/PhysxProxy.h"
#include "engine/scene/GameObject.h"
#include "gameplay/components/GameState.h"

#include <algorithm>

namespace
{
// The query word that lets the ray through what the spawned player passes
// through (its controller's ignore groups); 0, every shape, without one.
std::uint32_t PlayerQueryWord()
{
    const GameState* pState = GameState::GetCurrent();
    if (!pState || !pState->PlayerSpawner.IsValid() || !pState->PlayerSpawner->SpawnedPlayer.IsValid())
        return 0;
    const GameObject* pPlayer = pState->PlayerSpawner->SpawnedPlayer->GetGameObject();
    const ControllerComponent* pController = pPlayer ? pPlayer->GetComponent<ControllerComponent>() : nullptr;
    return pController ? ~pController->GetIgnoreGroups() : 0;
}
}

void SpringArmComponent::Update(const SceneContext& context)
{
    if (!Camera.IsValid())
        return;
    const TransformComponent* pOwn = m_pGameObject->GetTransform();
    const GameScene* pScene = m_pGameObject->GetScene();
    const PhysxProxy* pProxy = pScene ? pScene->GetPhysxProxy() : nullptr;

    float distance = Distance;
    if (pProxy)
    {
        const XMFLOAT3& origin = pOwn->GetWorldPosition();
        const XMFLOAT3& forward = pOwn->GetForward();
        PhysRaycastBuffer hit;
        // Only what the player would bump into pulls the camera in: not a
        // trigger volume, nor a wall of the colour the player walks through.
        PhysQueryFilterData filter;
        filter.flags = PhysQueryFlag::Static | PhysQueryFlag::NoTriggers;
        filter.data = PhysFilterData{PlayerQueryWord(), 0, 0, 0};
        if (pProxy->Raycast(PhysVec3{origin.x, origin.y, origin.z}, PhysVec3{-forward.x, -forward.y, -forward.z},
                            Distance, hit, PhysHitFlag::Default, filter) &&
            hit.hasBlock)
            distance = std::max(MinDistance, hit.block.distance);
    }
    Camera->Translate(0.0f, 0.0f, -distance);
}

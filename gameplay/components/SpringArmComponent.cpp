#include "gameplay/components/SpringArmComponent.h"

#include "engine/app/GameScene.h"
#include "engine/physics/ControllerComponent.h"
#include "engine/physics/PhysxProxy.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "gameplay/components/GameState.h"

#include <algorithm>

namespace
{
const GameObject* SpawnedPlayer()
{
    const GameState* pState = GameState::GetCurrent();
    if (!pState || !pState->PlayerSpawner.IsValid() || !pState->PlayerSpawner->SpawnedPlayer.IsValid())
        return nullptr;
    return pState->PlayerSpawner->SpawnedPlayer->GetGameObject();
}

// The query word that lets the ray through what the spawned player passes
// through (its controller's ignore groups); 0, every shape, without one.
std::uint32_t PlayerQueryWord(const GameObject* pPlayer)
{
    const ControllerComponent* pController = pPlayer ? pPlayer->GetComponent<ControllerComponent>() : nullptr;
    return pController ? ~pController->GetIgnoreGroups() : 0;
}

// The camera keeps the player in sight: what the arm does not pull the
// camera in for (what the player passes through, what has no collider)
// draws see-through while it stands in the way. The box is the player's
// capsule, or a body's size without one.
void KeepInSight(CameraComponent* pCamera, const GameObject* pPlayer)
{
    if (!pCamera)
        return;
    if (!pPlayer)
        return pCamera->ClearSubject();
    const ControllerComponent* pController = pPlayer->GetComponent<ControllerComponent>();
    const float radius = pController ? pController->GetRadius() : 0.5f;
    const float half = pController ? pController->GetHeight() * 0.5f + radius : 1.0f;
    pCamera->SetSubject(pPlayer, pPlayer->GetTransform()->GetWorldPosition(), XMFLOAT3{radius, half, radius});
}

CameraComponent* CameraOf(const TransformComponent& transform)
{
    GameObject* pObject = transform.GetGameObject();
    return pObject ? pObject->GetComponent<CameraComponent>() : nullptr;
}
}

SpringArmComponent::~SpringArmComponent()
{
    if (Camera.IsValid())
        if (CameraComponent* pCamera = CameraOf(*Camera.Get()))
            pCamera->ClearSubject();
}

void SpringArmComponent::Update(const SceneContext& context)
{
    if (!Camera.IsValid())
        return;
    const TransformComponent* pOwn = m_pGameObject->GetTransform();
    const GameScene* pScene = m_pGameObject->GetScene();
    const PhysxProxy* pProxy = pScene ? pScene->GetPhysxProxy() : nullptr;

    const GameObject* pPlayer = SpawnedPlayer();
    KeepInSight(CameraOf(*Camera.Get()), pPlayer);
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
        filter.data = PhysFilterData{PlayerQueryWord(pPlayer), 0, 0, 0};
        if (pProxy->Raycast(PhysVec3{origin.x, origin.y, origin.z}, PhysVec3{-forward.x, -forward.y, -forward.z},
                            Distance, hit, PhysHitFlag::Default, filter) &&
            hit.hasBlock)
            distance = std::max(MinDistance, hit.block.distance);
    }
    Camera->Translate(0.0f, 0.0f, -distance);
}

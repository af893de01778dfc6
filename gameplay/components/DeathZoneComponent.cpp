/*
 * Handles a kill. The entering player-tagged object is queued for removal and its death prefab is
 * spawned at its world pose. The shared GameState then loses a life and its respawn is armed.
 */
#include "gameplay/components/DeathZoneComponent.h"

#include "engine/app/GameScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "gameplay/components/GameState.h"
#include "gameplay/components/KillPlayerComponent.h"
#include "gameplay/components/PlayerSpawnerComponent.h"

void DeathZoneComponent::OnTriggerEnter(GameObject* pOther)
{
    if (!pOther || static_cast<std::uint32_t>(pOther->GetTag()) != TriggerTag)
        return;
    KillPlayerComponent* pKill = pOther->GetComponent<KillPlayerComponent>();
    if (!pKill)
        return;
    GameScene* pScene = pOther->GetScene();
    // Already dying (a second zone, or a second report in one step): one
    // death costs one life and leaves one death prefab.
    if (pScene && pScene->IsQueuedForDeletion(pOther))
        return;
    if (pScene)
        pScene->RemoveChild(pOther);

    // The transform can still be read here, because RemoveChild only queues the object.
    const TransformComponent* pTransform = pOther->GetTransform();
    if (GameObject* pRemains = pKill->DeathPrefab.Instantiate(pTransform->GetWorldPosition(), nullptr))
        pRemains->GetTransform()->Rotate(pTransform->GetWorldRotation());

    GameState* pState = GameState::GetCurrent();
    if (!pState)
        return;
    // Lives is unsigned, so 0 becomes 4294967295, which is above MaxLives and read as below zero.
    --pState->Lives;
    if (pState->PlayerSpawner.IsValid())
    {
        // RespawnTimer is reset so that each death starts its count from 0.
        pState->PlayerSpawner->RespawnTimer = 0.0f;
        pState->PlayerSpawner->RespawnPending = true;
    }
}

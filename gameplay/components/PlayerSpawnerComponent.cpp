#include "gameplay/components/PlayerSpawnerComponent.h"

#include "engine/core/GameTimer.h"
#include "engine/core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "gameplay/components/GameState.h"

void PlayerSpawnerComponent::Update(const SceneContext& context)
{
    if (!RespawnPoint.IsValid())
    {
        // Checked every frame: said once until a point is set again.
        if (!m_NoSpawnPointLogged)
            Logger::LogWarning(L"Can't spawn player, no spawnPoint set");
        m_NoSpawnPointLogged = true;
        return;
    }
    m_NoSpawnPointLogged = false;
    if (!HasSpawned)
    {
        HasSpawned = true;
        Spawn();
    }
    RespawnTimer += context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    if (!RespawnPending || !(RespawnTimer > RespawnTime))
        return;

    const GameState* pState = GameState::GetCurrent();
    if (pState && pState->Lives > LivesUsedUp && OnDeathEvent.IsValid())
    {
        // Game over fires once. The death stays pending, so lives given back
        // afterwards still bring the player back.
        if (!m_GameOverFired)
        {
            m_GameOverFired = true;
            OnDeathEvent->Activate();
        }
        return;
    }
    m_GameOverFired = false;
    RespawnPending = false;
    Spawn();
}

void PlayerSpawnerComponent::Spawn()
{
    // Only the point's position is taken, not its rotation.
    GameObject* pPlayer = PlayerPrefab.Instantiate(RespawnPoint->GetWorldPosition(), nullptr);
    SpawnedPlayer.Set(pPlayer ? pPlayer->GetTransform() : nullptr);
}

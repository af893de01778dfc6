#include "gameplay/components/TrackObjectComponent.h"

#include "engine/core/GameTimer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "gameplay/components/GameState.h"

#include <algorithm>

void TrackObjectComponent::PostInitialize(const SceneContext& context)
{
    if (TrackedTransform.IsValid())
        m_pGameObject->GetTransform()->Translate(TrackedTransform->GetPosition());
}

void TrackObjectComponent::Update(const SceneContext& context)
{
    if (TrackedTransform.IsValid())
    {
        // Never more than the whole gap: a long frame or a high speed lands on
        // the target rather than passing it.
        const float step = (context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f) * SmoothSpeed;
        const float factor = std::min(step, 1.0f);
        TransformComponent* pOwn = m_pGameObject->GetTransform();
        const XMFLOAT3 p = pOwn->GetPosition();
        const XMFLOAT3& t = TrackedTransform->GetWorldPosition();
        pOwn->Translate(p.x + (t.x - p.x) * factor, p.y + (t.y - p.y) * factor, p.z + (t.z - p.z) * factor);
        return;
    }
    // The player is gone (or not yet made): take the spawner's latest one.
    const GameState* pState = GameState::GetCurrent();
    if (TrackPlayer && pState && pState->PlayerSpawner.IsValid())
        TrackedTransform = pState->PlayerSpawner->SpawnedPlayer;
}

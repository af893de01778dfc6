#include "gameplay/components/TrackObjectComponent.h"

#include "engine/core/GameTimer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "gameplay/components/GameState.h"

#include <cmath>

void TrackObjectComponent::PostInitialize(const SceneContext& context)
{
    if (TrackedTransform.IsValid())
        m_pGameObject->GetTransform()->Translate(TrackedTransform->GetPosition());
}

void TrackObjectComponent::Update(const SceneContext& context)
{
    if (TrackedTransform.IsValid())
    {
        const XMFLOAT3& target = TrackedTransform->GetWorldPosition();
        if (m_pFollowed != TrackedTransform.Get())
        {
            m_pFollowed = TrackedTransform.Get();
            m_LastTarget = target;
        }
        const float dt = context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
        const double x = static_cast<double>(dt) * SmoothSpeed;
        if (x > 0.0 && std::isfinite(x))
        {
            // The follower chases the target at SmoothSpeed times the gap,
            // the target taken to have moved evenly through the frame: this
            // is that chase solved over the frame, so every frame rate gives
            // the same path (a still target's gap shrinks by e^-SmoothSpeed a
            // second, a moving one's lag settles at its speed / SmoothSpeed),
            // and the follower never passes a still target.
            const double keep = std::exp(-x);
            const double trail = x > 1e-6 ? -std::expm1(-x) / x : 1.0 - x / 2.0;
            auto follow = [&](float own, float last, float now)
            { return static_cast<float>(now + (own - last) * keep - (now - last) * trail); };
            TransformComponent* pOwn = m_pGameObject->GetTransform();
            const XMFLOAT3 p = pOwn->GetPosition();
            pOwn->Translate(follow(p.x, m_LastTarget.x, target.x), follow(p.y, m_LastTarget.y, target.y),
                            follow(p.z, m_LastTarget.z, target.z));
        }
        m_LastTarget = target;
        return;
    }
    // The player is gone (or not yet made): take the spawner's latest one.
    const GameState* pState = GameState::GetCurrent();
    if (TrackPlayer && pState && pState->PlayerSpawner.IsValid())
        TrackedTransform = pState->PlayerSpawner->SpawnedPlayer;
}

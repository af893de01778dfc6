/*
 * Drives the pickup pulse. Initialize stores the object's starting scale. Each Update advances the
 * timer, rescales from that base, and then restarts the pulse when the watched game-state value
 * changes.
 */
#include "gameplay/components/AnimateOnPickup.h"

#include "engine/core/GameTimer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "gameplay/components/GameState.h"

#include <algorithm>
#include <cmath>

void AnimateOnPickup::Initialize(const SceneContext&)
{
    if (m_pGameObject)
        BaseScale = m_pGameObject->GetTransform()->GetScale();
}

void AnimateOnPickup::Update(const SceneContext& context)
{
    if (!m_pGameObject)
        return;
    const float dt = context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    // Clamped at GrowTime, so after a pulse sin(pi) is 0 and the scale rests at BaseScale.
    PulseTimer = std::min(PulseTimer + dt, GrowTime);
    // A length of 0 or below (or not a number) has no finite pulse: the
    // object keeps its own scale.
    float f = 1.0f;
    if (GrowTime > 0.0f)
        f = 1.0f + GrowSize * static_cast<float>(std::sin(static_cast<double>(PulseTimer * 3.1415927f / GrowTime)));
    m_pGameObject->GetTransform()->Scale(BaseScale.x * f, BaseScale.y * f, BaseScale.z * f);

    if (const GameState* pState = GameState::GetCurrent())
    {
        const std::uint32_t value = IsLive ? pState->Lives : pState->Points;
        // LastSeen starts at 0, so a nonzero value pulses at the first Update. The reset comes
        // after scaling, so the new pulse shows from the next frame.
        if (value != LastSeen)
        {
            PulseTimer = 0.0f;
            LastSeen = value;
        }
    }
}

#include "gameplay/components/HoverComponent.h"

#include "engine/core/GameTimer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"

#include <cmath>

void HoverComponent::Initialize(const SceneContext&)
{
    if (m_pGameObject)
        StartPosition = m_pGameObject->GetTransform()->GetPosition();
}

void HoverComponent::Update(const SceneContext& context)
{
    if (!m_pGameObject)
        return;
    Timer += context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    // A period of 0 (or not a number) has no finite position to give.
    if (!(HoverTime != 0.0f) || std::isnan(HoverTime))
        return;
    // Within one period the sine is the same; a sum that grew for hours
    // would stop taking small steps.
    Timer = static_cast<float>(std::fmod(static_cast<double>(Timer), std::fabs(static_cast<double>(HoverTime))));
    const float s = static_cast<float>(std::sin(static_cast<double>(Timer * 6.2831855f / HoverTime)));
    m_pGameObject->GetTransform()->Translate(StartPosition.x + HoverAmplitude.x * s,
                                             StartPosition.y + HoverAmplitude.y * s,
                                             StartPosition.z + HoverAmplitude.z * s);
}

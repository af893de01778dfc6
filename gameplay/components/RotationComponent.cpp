#include "gameplay/components/RotationComponent.h"

#include "engine/core/GameTimer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"

#include <cmath>

namespace
{
// 720 degrees, not 360: a turn of 360 flips the quaternion's sign, which is
// the same rotation but not the same value.
float Wrap(float degrees) { return static_cast<float>(std::fmod(static_cast<double>(degrees), 720.0)); }
}

void RotationComponent::Update(const SceneContext& context)
{
    if (!m_pGameObject)
        return;
    const float dt = context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    // Kept within two turns: a sum that grew for hours would stop taking
    // small steps.
    Angles.x = Wrap(Angles.x + dt * RotationSpeed.x);
    Angles.y = Wrap(Angles.y + dt * RotationSpeed.y);
    Angles.z = Wrap(Angles.z + dt * RotationSpeed.z);
    constexpr float ToRadians = 0.017453292f;
    m_pGameObject->GetTransform()->Rotate(
        XMQuaternionRotationRollPitchYaw(Angles.x * ToRadians, Angles.y * ToRadians, Angles.z * ToRadians));
}

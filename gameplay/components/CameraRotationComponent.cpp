#include "gameplay/components/CameraRotationComponent.h"

#include "engine/core/GameTimer.h"
#include "engine/core/InputManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"

#include <algorithm>

namespace
{
// lo when v is below it, else the smaller of hi and v (lo wins over hi).
float Clamp(float v, float lo, float hi) { return lo > v ? lo : std::min(hi, v); }

// A mouse movement is already an amount per frame, unlike the stick's
// deflection: it turns by the angle the speeds give it in a frame at 60 fps,
// whatever the frame's own time.
constexpr float MouseFrameSeconds = 1.0f / 60.0f;
}

CameraRotationComponent::~CameraRotationComponent()
{
    // Stops the recentring, whatever started it. The cursor's display count
    // is left alone: this component never hid the cursor, and showing it
    // here would raise the count by one with every level.
    InputManager::ForceMouseToCenter(false);
}

void CameraRotationComponent::Update(const SceneContext& context)
{
    const float dt = context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    float pitch = VRotation;
    float yawStep = 0.0f;
    const XMFLOAT2 stick = context.pInput ? context.pInput->GetThumbstickPosition(false, 0) : XMFLOAT2(0.0f, 0.0f);
    if (stick.x != 0.0f || stick.y != 0.0f)
    {
        pitch = Clamp(VRotation + dt * stick.y * ControllerRotationSpeedH, MinVRotation, MaxVRotation);
        yawStep = dt * stick.x * ControllerRotationSpeedV;
    }
    else
    {
        const XMINT2 movement = context.pInput ? context.pInput->GetMouseMovement() : XMINT2(0, 0);
        // A stopped timer (the pause, the mouse free over a menu) turns nothing.
        const float seconds = dt > 0.0f ? MouseFrameSeconds : 0.0f;
        pitch =
            Clamp(VRotation + static_cast<float>(movement.y) * seconds * VRotationSpeed, MinVRotation, MaxVRotation);
        yawStep = static_cast<float>(movement.x) * seconds * HRotationSpeed;
    }
    VRotation = pitch;
    HRotation = Clamp(HRotation + yawStep, -MaxHRotation, MaxHRotation);

    // A static body refuses the turn; the angles are kept all the same.
    m_pGameObject->GetTransform()->Rotate(XMQuaternionRotationRollPitchYawFromVector(
        XMVectorSet(XMConvertToRadians(VRotation), XMConvertToRadians(HRotation), 0.0f, 0.0f)));
}

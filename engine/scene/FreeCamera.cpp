/*
 * Creates the object's camera component. Each update then reads keyboard, mouse and pad 0 input
 * and moves the object along its own forward and right axes. Its rotation is rebuilt from a yaw
 * and pitch accumulated in degrees. Nothing moves while the camera is inactive or there is no
 * input manager.
 */
#include "engine/scene/FreeCamera.h"

#include "engine/core/GameTimer.h"
#include "engine/core/InputManager.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "platform/input/VirtualKeys.h"

void FreeCamera::Initialize(const SceneContext& context)
{
    m_pCamera = new CameraComponent();
    AddComponent(m_pCamera);
}

void FreeCamera::Update(const SceneContext& context)
{
    if (!m_pCamera || !m_pCamera->IsActive() || !context.pInput)
        return;
    const InputManager& input = *context.pInput;

    // W wins over S and D over A; the left stick is read only for an axis where no key is down.
    float forward = input.IsKeyboardKeyDown('W') ? 1.0f : input.IsKeyboardKeyDown('S') ? -1.0f : 0.0f;
    float right = input.IsKeyboardKeyDown('D') ? 1.0f : input.IsKeyboardKeyDown('A') ? -1.0f : 0.0f;
    const XMFLOAT2 leftStick = input.GetThumbstickPosition(true, 0);
    if (forward == 0.0f)
        forward = leftStick.y;
    if (right == 0.0f)
        right = leftStick.x;

    const float speed = m_MoveSpeed * (input.IsKeyboardKeyDown(VK_LSHIFT) ? m_SpeedMultiplier : 1.0f);

    XMFLOAT2 look;
    const XMINT2 mouseMove = input.GetMouseMovement();
    // Mouse deltas count only while the left button is held and the mouse actually moved;
    // otherwise the right stick's position turns the camera.
    if (input.IsMouseButtonDown(VK_LBUTTON) && (mouseMove.x != 0 || mouseMove.y != 0))
        look = XMFLOAT2(static_cast<float>(mouseMove.x), static_cast<float>(mouseMove.y));
    else
        look = input.GetThumbstickPosition(false, 0);

    // Without a timer the elapsed time is zero, so the camera neither moves nor turns that frame.
    const float elapsed = context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    TransformComponent* pTransform = GetTransform();
    const XMVECTOR position = XMLoadFloat3(&pTransform->GetPosition()) +
                              XMLoadFloat3(&pTransform->GetForward()) * (forward * speed * elapsed) +
                              XMLoadFloat3(&pTransform->GetRight()) * (right * speed * elapsed);

    m_TotalYaw += m_RotationSpeed * look.x * elapsed;
    m_TotalPitch += m_RotationSpeed * look.y * elapsed;

    if (pTransform->CheckConstraints())
        pTransform->Rotate(
            XMQuaternionRotationRollPitchYaw(XMConvertToRadians(m_TotalPitch), XMConvertToRadians(m_TotalYaw), 0.0f));
    if (pTransform->CheckConstraints())
        pTransform->Translate(position);
}

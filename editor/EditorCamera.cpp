/*
 * Poses the editor's camera object from an explicit pitch and yaw, from another object's forward
 * vector, or from mouse and keyboard input each frame. Pitch and yaw are kept in members, so
 * turning adds up instead of being read back from the transform. Fly also updates the camera
 * component that Initialize made, when there is one.
 */
#include "editor/EditorCamera.h"

#include "engine/core/InputManager.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/TransformComponent.h"
#include "platform/input/VirtualKeys.h"

#include <algorithm>
#include <cmath>

void EditorCamera::Initialize(const SceneContext&)
{
    m_pCamera = new CameraComponent();
    AddComponent(m_pCamera);
}

void EditorCamera::Place(const XMFLOAT3& position, float pitch, float yaw)
{
    // Pitch is held within ±89 degrees, so the view never points straight up or down; yaw is never
    // wrapped.
    m_Pitch = std::clamp(pitch, -89.0f, 89.0f);
    m_Yaw = yaw;
    GetTransform()->Translate(position);
    GetTransform()->Rotate(m_Pitch, m_Yaw, 0.0f);
    GetTransform()->UpdateTransforms(false);
}

void EditorCamera::PlaceLike(const GameObject& object)
{
    const TransformComponent* pTransform = object.GetTransform();
    if (!pTransform)
        return;
    const XMFLOAT3 forward = pTransform->GetForward();
    // For forward (0, -0.7071, 0.7071), yaw is atan2(0, 0.7071) = 0 and pitch is -asin(-0.7071) =
    // 45, so a positive pitch looks down.
    const float yaw = XMConvertToDegrees(std::atan2(forward.x, forward.z));
    // The clamp keeps asin defined when rounding puts y just past ±1.
    const float pitch = XMConvertToDegrees(-std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    Place(pTransform->GetWorldPosition(), pitch, yaw);
}

void EditorCamera::Fly(const InputManager& input, float seconds, bool steering, const SceneContext& context)
{
    TransformComponent* pTransform = GetTransform();
    if (steering)
    {
        const XMINT2 move = input.GetMouseMovement();
        // Mouse pixels turn at DegreesPerPixel: 10 pixels of downward movement add 2 degrees of
        // pitch, which is still clamped to ±89.
        m_Pitch = std::clamp(m_Pitch + DegreesPerPixel * static_cast<float>(move.y), -89.0f, 89.0f);
        m_Yaw += DegreesPerPixel * static_cast<float>(move.x);
        // Pressing W and S together moves forward, and D with A moves right, since the first key
        // tested wins.
        const float forward = input.IsKeyboardKeyDown('W') ? 1.0f : input.IsKeyboardKeyDown('S') ? -1.0f : 0.0f;
        const float right = input.IsKeyboardKeyDown('D') ? 1.0f : input.IsKeyboardKeyDown('A') ? -1.0f : 0.0f;
        // Distance this frame: 15 units per second, times 4 with Shift, so 0.05 s with Shift gives
        // 3 units.
        const float speed = MoveSpeed * (input.IsKeyboardKeyDown(VK_SHIFT) ? FastFactor : 1.0f) * seconds;
        const XMFLOAT3 f = pTransform->GetForward();
        const XMFLOAT3 r = pTransform->GetRight();
        const XMFLOAT3 p = pTransform->GetPosition();
        // The move uses the forward and right vectors from before this frame's Rotate, so a turn
        // changes the direction of travel from the next frame on.
        pTransform->Translate(p.x + (f.x * forward + r.x * right) * speed, p.y + (f.y * forward + r.y * right) * speed,
                              p.z + (f.z * forward + r.z * right) * speed);
        pTransform->Rotate(m_Pitch, m_Yaw, 0.0f);
    }
    // The transforms are updated every frame, steering or not, before the camera component's
    // Update runs.
    pTransform->UpdateTransforms(false);
    if (m_pCamera)
        m_pCamera->Update(context);
}

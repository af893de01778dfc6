#pragma once
#include "engine/scene/GameObject.h"
#include "platform/math/XMath.h"

class CameraComponent;
class InputManager;

// The camera the level is edited through: no object of the level (it has
// no name, so it is never saved and survives every level load), flown with
// the right mouse button held (the mouse turns it, W A S D move it, Shift
// faster) on real time, so it flies while the level's timer stands still.
class EditorCamera final : public GameObject
{
public:
    void Initialize(const SceneContext& context) override;

    // One frame: seconds of real time; steering false ignores the input.
    void Fly(const InputManager& input, float seconds, bool steering, const SceneContext& context);
    // Looks from position with pitch and yaw in degrees.
    void Place(const XMFLOAT3& position, float pitch, float yaw);
    // As a camera of the level looks (its world pose).
    void PlaceLike(const GameObject& object);

    CameraComponent* GetCamera() const { return m_pCamera; }
    float GetPitch() const { return m_Pitch; }
    float GetYaw() const { return m_Yaw; }

    static constexpr float MoveSpeed = 15.0f;      // units per second
    static constexpr float FastFactor = 4.0f;      // with Shift
    static constexpr float DegreesPerPixel = 0.2f; // turning

private:
    CameraComponent* m_pCamera = nullptr;
    float m_Pitch = 30.0f;
    float m_Yaw = 0.0f;
};

#pragma once
#include "engine/scene/GameObject.h"

class CameraComponent;

// Every scene's default camera: flies with W/S/A/D or pad 0's left stick,
// turns with the mouse while the left button is held or with the right stick,
// and moves ten times faster while left Shift is down. Only while its camera
// is the active one.
class FreeCamera final : public GameObject
{
public:
    FreeCamera() = default;

    void Initialize(const SceneContext& context) override;
    void Update(const SceneContext& context) override;

    CameraComponent* GetCamera() const { return m_pCamera; }
    float GetTotalPitch() const { return m_TotalPitch; }
    float GetTotalYaw() const { return m_TotalYaw; }
    void SetMoveSpeed(float speed) { m_MoveSpeed = speed; }
    void SetRotationSpeed(float speed) { m_RotationSpeed = speed; }

private:
    float m_TotalPitch = 30.0f; // degrees
    float m_TotalYaw = 0.0f;
    float m_MoveSpeed = 10.0f;       // units per second
    float m_RotationSpeed = 90.0f;   // degrees per second per unit of look input
    float m_SpeedMultiplier = 10.0f; // while left Shift is down
    CameraComponent* m_pCamera = nullptr;
};

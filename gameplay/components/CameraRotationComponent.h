#pragma once
#include "engine/scene/BaseComponent.h"

// Turns the camera's pivot in pitch and yaw from the pad's right stick or,
// without stick input, from the mouse movement. Angles in degrees; VRotation
// and HRotation hold the current angles (a file's values are the start).
class CameraRotationComponent final : public BaseComponent
{
public:
    CameraRotationComponent() = default;
    ~CameraRotationComponent() override;

    void Update(const SceneContext& context) override;

    float MinVRotation = 10.0f;
    float MaxVRotation = 70.0f;
    float VRotation = 30.0f;
    // Mouse factors: a pixel of movement turns by Speed / 60 degrees.
    float VRotationSpeed = 10.0f;
    float MaxHRotation = 30.0f;
    float HRotation = 0.0f;
    float HRotationSpeed = 10.0f;
    // Stick factors in degrees per second at full deflection: H on the
    // stick's vertical axis (pitch), V on its horizontal one (yaw).
    float ControllerRotationSpeedH = -50.0f;
    float ControllerRotationSpeedV = 50.0f;
};

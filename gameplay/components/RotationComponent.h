#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/math/XMath.h"

// Spins its object: the local rotation becomes the accumulated Euler angles
// (degrees about x, y, z; roll, then pitch, then yaw), replacing the
// rotation the object had in the file.
class RotationComponent final : public BaseComponent
{
public:
    RotationComponent() = default;

    void Update(const SceneContext& context) override;

    XMFLOAT3 RotationSpeed{0, 0, 0};
    XMFLOAT3 Angles{0, 0, 0};
};

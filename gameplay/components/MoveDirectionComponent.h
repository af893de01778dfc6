#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/math/XMath.h"

// Moves its object at a constant velocity (local units per second).
class MoveDirectionComponent final : public BaseComponent
{
public:
    MoveDirectionComponent() = default;

    void Update(const SceneContext& context) override;

    XMFLOAT3 Movement{0, 0, 0};
};

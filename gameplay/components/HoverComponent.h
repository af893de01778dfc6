#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/math/XMath.h"

// Bobs its object around the local position it had when initialised:
// start + HoverAmplitude * sin(2 pi t / HoverTime).
class HoverComponent final : public BaseComponent
{
public:
    HoverComponent() = default;

    void Initialize(const SceneContext& context) override;
    void Update(const SceneContext& context) override;

    XMFLOAT3 HoverAmplitude{0, 0, 0};
    float HoverTime = 1.0f;
    XMFLOAT3 StartPosition{0, 0, 0};
    float Timer = 0.0f;
};

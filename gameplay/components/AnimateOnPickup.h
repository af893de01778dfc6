#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/math/XMath.h"

#include <cstdint>

// A short scale pulse (up by GrowSize and back over GrowTime seconds) each
// time the current game state's points, or lives with IsLive, change.
class AnimateOnPickup final : public BaseComponent
{
public:
    AnimateOnPickup() = default;

    void Initialize(const SceneContext& context) override;
    void Update(const SceneContext& context) override;

    float GrowSize = 0.2f;
    float GrowTime = 0.8f;
    bool IsLive = false;
    XMFLOAT3 BaseScale{0, 0, 0};
    // Starts past any pulse of up to 10 s: no pulse at start.
    float PulseTimer = 10.0f;
    std::uint32_t LastSeen = 0;
};

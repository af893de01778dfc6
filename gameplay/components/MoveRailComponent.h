#pragma once
#include "engine/scene/BaseComponent.h"
#include "engine/scene/TransformComponent.h"
#include "game/references/PointerReference.h"

// Slides MoveObject back and forth between the local positions of
// StartPoint and EndPoint, MoveTime seconds each way.
class MoveRailComponent final : public BaseComponent
{
public:
    MoveRailComponent() = default;

    void Update(const SceneContext& context) override;

    // 0 -> 1 -> 0 over a period of 2.
    static float TriangleWave(float progress);

    PointerReference<TransformComponent> MoveObject;
    PointerReference<TransformComponent> StartPoint;
    PointerReference<TransformComponent> EndPoint;
    float MoveTime = 1.0f;
    float Progress = 0.0f;
};

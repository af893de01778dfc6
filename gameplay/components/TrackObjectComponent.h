#pragma once
#include "engine/scene/BaseComponent.h"
#include "engine/scene/TransformComponent.h"
#include "game/references/PointerReference.h"

// Moves its object smoothly towards a tracked transform: each second it
// closes SmoothSpeed of the remaining gap, and one frame never more than
// all of it. With TrackPlayer and nothing tracked it takes the player the
// level's spawner made last.
class TrackObjectComponent final : public BaseComponent
{
public:
    TrackObjectComponent() = default;

    void PostInitialize(const SceneContext& context) override;
    void Update(const SceneContext& context) override;

    PointerReference<TransformComponent> TrackedTransform;
    float SmoothSpeed = 1.0f;
    bool TrackPlayer = false;
};

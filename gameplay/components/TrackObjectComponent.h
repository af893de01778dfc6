#pragma once
#include "engine/scene/BaseComponent.h"
#include "engine/scene/TransformComponent.h"
#include "game/references/PointerReference.h"

// Moves its object smoothly towards a tracked transform, at SmoothSpeed
// times the remaining gap per second, alike at every frame rate. With
// TrackPlayer and nothing tracked it takes the player the level's spawner
// made last.
class TrackObjectComponent final : public BaseComponent
{
public:
    TrackObjectComponent() = default;

    void PostInitialize(const SceneContext& context) override;
    void Update(const SceneContext& context) override;

    PointerReference<TransformComponent> TrackedTransform;
    float SmoothSpeed = 1.0f;
    bool TrackPlayer = false;

private:
    // Where the target was at the last update, to tell how it moved since.
    const TransformComponent* m_pFollowed = nullptr;
    XMFLOAT3 m_LastTarget{};
};

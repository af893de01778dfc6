#pragma once
#include "engine/physics/ControllerComponent.h"
#include "engine/physics/RigidBodyComponent.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/TransformComponent.h"
#include "game/references/PointerReference.h"

// The player's ground marker: placed on the static ground straight below the
// tracked transform, skipping the geometry that the tracked character's
// ignore groups let it pass through.
class ProjectGroundComponent final : public BaseComponent
{
public:
    static constexpr float RayLength = 1000000.0f;
    // How far below the tracked object the marker goes when nothing is hit.
    static constexpr float MissDrop = 100000.0f;

    ProjectGroundComponent() = default;

    void Update(const SceneContext& context) override;

    PointerReference<TransformComponent> TrackObject;
    PointerReference<ControllerComponent> CollisionController;
    PointerReference<RigidBodyComponent> CollisionBody;
    bool TrackPlayer = true;
};

#pragma once
#include "engine/physics/ControllerComponent.h"
#include "engine/physics/RigidBodyComponent.h"
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"

#include <cstdint>

// Makes a controller or a body ignore the collision groups of the colour the
// player is not: every frame the ignore groups follow the game's colour.
class ColorCollisionComponent final : public BaseComponent
{
public:
    ColorCollisionComponent() = default;

    void Update(const SceneContext& context) override;

    PointerReference<ControllerComponent> Controller;
    PointerReference<RigidBodyComponent> RigidBody;
    std::uint32_t BlueIgnoreCollision = 0;
    std::uint32_t RedIgnoreCollision = 0;
};

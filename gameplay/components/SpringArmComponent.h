#pragma once
#include "engine/scene/BaseComponent.h"
#include "engine/scene/TransformComponent.h"
#include "game/references/PointerReference.h"

// Places the camera transform behind its object, along the object's
// backward direction, and pulls it in (never closer than MinDistance) when
// static level geometry that the player collides with is in the way. The
// camera keeps the spawned player in sight (CameraComponent::SetSubject):
// whatever else stands in the way draws see-through.
class SpringArmComponent final : public BaseComponent
{
public:
    SpringArmComponent() = default;
    ~SpringArmComponent() override;

    void Update(const SceneContext& context) override;

    PointerReference<TransformComponent> Camera;
    float Distance = 10.0f;
    float MinDistance = 5.0f;
};

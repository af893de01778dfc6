#pragma once
#include "engine/physics/RigidBodyComponent.h"
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "platform/math/XMath.h"

// Gives RigidBody one random velocity change between MinForce and MaxForce
// (per axis), on its second update: the body's actor is made in the
// colliders' PostInitialize, after the first.
class InitialForceComponent final : public BaseComponent
{
public:
    InitialForceComponent() = default;

    void Update(const SceneContext& context) override;

    PointerReference<RigidBodyComponent> RigidBody;
    XMFLOAT3 MinForce{0, 0, 0};
    XMFLOAT3 MaxForce{0, 0, 0};
    bool Applied = false;
    bool SeenFirstUpdate = false;
};

#include "gameplay/components/InitialForceComponent.h"

#include "engine/core/GameRandom.h"

void InitialForceComponent::Update(const SceneContext&)
{
    if (!SeenFirstUpdate)
    {
        SeenFirstUpdate = true;
        return;
    }
    if (Applied)
        return;
    Applied = true;
    // Drawn in the order x, y, z.
    const float rx = GameRandom::NextUnit();
    const float ry = GameRandom::NextUnit();
    const float rz = GameRandom::NextUnit();
    const XMFLOAT3 force(MinForce.x + (MaxForce.x - MinForce.x) * rx, MinForce.y + (MaxForce.y - MinForce.y) * ry,
                         MinForce.z + (MaxForce.z - MinForce.z) * rz);
    // The body refuses, with its error, a static, kinematic or actor-less body.
    if (RigidBody.IsValid())
        RigidBody->AddForce(force, PhysForceMode::VelocityChange, true);
}

/*
 * Each frame, copies the ignore mask for the current colour onto whichever of the controller and
 * the body are set.
 */
#include "gameplay/components/ColorCollisionComponent.h"

#include "gameplay/components/GameState.h"

void ColorCollisionComponent::Update(const SceneContext& context)
{
    const GameState* pState = GameState::GetCurrent();
    // Without a current game state, the groups stay as last set.
    if (!pState)
        return;
    const std::uint32_t groups = pState->IsRed ? RedIgnoreCollision : BlueIgnoreCollision;
    if (Controller.IsValid())
        Controller->SetCollisionIgnoreGroups(groups);
    if (RigidBody.IsValid())
        RigidBody->SetCollisionIgnoreGroups(groups);
}

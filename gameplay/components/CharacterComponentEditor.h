/*
 * Gives CharacterComponent an editor whose field table names its thirteen saved members under the
 * same keys the .cpp reads and writes.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/CharacterComponent.h"

class CharacterComponentEditor final : public EditorBase<CharacterComponent>
{
public:
    CharacterComponentEditor(const std::string& name, CharacterComponent* pTarget) : EditorBase(name, pTarget, Fields)
    {
    }

private:
    /* Same order as the .cpp: the references, the eight Numbers, then the Clips. The runtime state
       (MoveState, Velocity, IsGrounded and the rest) has no row here and is not written by the
       .cpp. */
    static inline const Table Fields{{
        Field::Of<&CharacterComponent::Controller>("Controller"),
        Field::Of<&CharacterComponent::Model>("Model"),
        Field::Of<&CharacterComponent::Gravity>("Gravity"),
        Field::Of<&CharacterComponent::JumpForce>("JumpForce"),
        Field::Of<&CharacterComponent::MaxVelocity>("MaxVelocity"),
        Field::Of<&CharacterComponent::Speed>("Speed"),
        Field::Of<&CharacterComponent::SpeedUpTime>("SpeedUpTime"),
        Field::Of<&CharacterComponent::SlowDownTime>("SlowDownTime"),
        Field::Of<&CharacterComponent::AirControl>("AirControl"),
        Field::Of<&CharacterComponent::RotationOffsetDeg>("RotationOffsetDeg"),
        Field::Of<&CharacterComponent::AnimationIdle>("AnimationIdle"),
        Field::Of<&CharacterComponent::AnimationRunning>("AnimationRunning"),
        Field::Of<&CharacterComponent::AnimationJumping>("AnimationJumping"),
    }};
};

/*
 * Editor for the bounce box; its field table lists the Event and Model references and the five
 * numbers, while the private intensity and phase stay out.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/BoxJumpComponent.h"

class BoxJumpComponentEditor final : public EditorBase<BoxJumpComponent>
{
public:
    BoxJumpComponentEditor(const std::string& name, BoxJumpComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    static inline const Table Fields{{
        Field::Of<&BoxJumpComponent::Event>("Event"),
        Field::Of<&BoxJumpComponent::Model>("Model"),
        Field::Of<&BoxJumpComponent::JumpForce>("JumpForce"),
        Field::Of<&BoxJumpComponent::MinIntensity>("MinIntensity"),
        Field::Of<&BoxJumpComponent::MaxIntensity>("MaxIntensity"),
        Field::Of<&BoxJumpComponent::AnimationTime>("AnimationTime"),
        Field::Of<&BoxJumpComponent::NumBoxJumps>("NumBoxJumps"),
    }};
};

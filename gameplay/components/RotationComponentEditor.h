/*
 * Gives RotationComponent an inspector whose shared table lists only RotationSpeed; Angles, the
 * accumulated spin, is neither listed nor edited here.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/RotationComponent.h"

class RotationComponentEditor final : public EditorBase<RotationComponent>
{
public:
    RotationComponentEditor(const std::string& name, RotationComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    static inline const Table Fields{{
        Field::Of<&RotationComponent::RotationSpeed>("RotationSpeed"),
    }};
};

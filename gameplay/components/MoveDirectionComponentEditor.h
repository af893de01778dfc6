/*
 * Edits the velocity that a MoveDirectionComponent applies.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/MoveDirectionComponent.h"

class MoveDirectionComponentEditor final : public EditorBase<MoveDirectionComponent>
{
public:
    MoveDirectionComponentEditor(const std::string& name, MoveDirectionComponent* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    /* This is the only field; a zero vector leaves the object still. */
    static inline const Table Fields{{
        Field::Of<&MoveDirectionComponent::Movement>("Movement"),
    }};
};

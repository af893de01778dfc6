/*
 * Edits the rail's moved object, its two end points and the seconds each leg takes.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/MoveRailComponent.h"

class MoveRailComponentEditor final : public EditorBase<MoveRailComponent>
{
public:
    MoveRailComponentEditor(const std::string& name, MoveRailComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* Progress stays out of the table, because Update sets it and keeps it within one period. */
    static inline const Table Fields{{
        Field::Of<&MoveRailComponent::MoveObject>("MoveObject"),
        Field::Of<&MoveRailComponent::StartPoint>("StartPoint"),
        Field::Of<&MoveRailComponent::EndPoint>("EndPoint"),
        Field::Of<&MoveRailComponent::MoveTime>("MoveTime"),
    }};
};

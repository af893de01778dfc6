/*
 * Edits the hover's amplitude and period.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/HoverComponent.h"

class HoverComponentEditor final : public EditorBase<HoverComponent>
{
public:
    HoverComponentEditor(const std::string& name, HoverComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* StartPosition and Timer stay out of the table, because Initialize and Update set them. */
    static inline const Table Fields{{
        Field::Of<&HoverComponent::HoverAmplitude>("HoverAmplitude"),
        Field::Of<&HoverComponent::HoverTime>("HoverTime"),
    }};
};

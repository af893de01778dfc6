/*
 * Gives ColorChangeComponent an editor whose field table names Model, Blue and Red under the keys
 * the .cpp uses; m_ShowsRed, set at each update, has no row.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/ColorChangeComponent.h"

class ColorChangeComponentEditor final : public EditorBase<ColorChangeComponent>
{
public:
    ColorChangeComponentEditor(const std::string& name, ColorChangeComponent* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static inline const Table Fields{{
        Field::Of<&ColorChangeComponent::Model>("Model"),
        Field::Of<&ColorChangeComponent::Blue>("Blue"),
        Field::Of<&ColorChangeComponent::Red>("Red"),
    }};
};

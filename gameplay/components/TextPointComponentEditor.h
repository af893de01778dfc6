/*
 * Gives TextPointComponent an inspector whose shared static table lists its one field, the Text
 * reference that the points are written into.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/TextPointComponent.h"

class TextPointComponentEditor final : public EditorBase<TextPointComponent>
{
public:
    TextPointComponentEditor(const std::string& name, TextPointComponent* pTarget) : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static inline const Table Fields{{
        Field::Of<&TextPointComponent::Text>("Text"),
    }};
};

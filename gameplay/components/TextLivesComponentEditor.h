/*
 * Gives TextLivesComponent an inspector whose shared static table lists its one field, the Text
 * reference that the lives count is written into.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/TextLivesComponent.h"

class TextLivesComponentEditor final : public EditorBase<TextLivesComponent>
{
public:
    TextLivesComponentEditor(const std::string& name, TextLivesComponent* pTarget) : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static inline const Table Fields{{
        Field::Of<&TextLivesComponent::Text>("Text"),
    }};
};

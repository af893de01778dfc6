/*
 * Gives ButtonComponent an editor whose field table names the same seven members, under the same
 * keys, as the .cpp's serialization.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/ButtonComponent.h"

class ButtonComponentEditor final : public EditorBase<ButtonComponent>
{
public:
    ButtonComponentEditor(const std::string& name, ButtonComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* One instance shared by every editor of this type; a member added to ButtonComponent needs a
       row here and in each of the .cpp's three methods. */
    static inline const Table Fields{{
        Field::Of<&ButtonComponent::Sprite>("Sprite"),
        Field::Of<&ButtonComponent::Text>("Text"),
        Field::Of<&ButtonComponent::Event>("Event"),
        Field::Of<&ButtonComponent::SpriteNormalColor>("SpriteNormalColor"),
        Field::Of<&ButtonComponent::SpriteHighlightColor>("SpriteHighlightColor"),
        Field::Of<&ButtonComponent::TextNormalColor>("TextNormalColor"),
        Field::Of<&ButtonComponent::TextHighlightColor>("TextHighlightColor"),
    }};
};

#pragma once
#include "engine/graphics/TextComponent.h"
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"

// Writes the current game state's Lives into Text every frame, in decimal.
class TextLivesComponent final : public BaseComponent
{
public:
    TextLivesComponent() = default;

    void Update(const SceneContext& context) override;

    PointerReference<TextComponent> Text;
};

#pragma once
#include "engine/graphics/TextComponent.h"
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"

// Writes the current game state's Points into Text every frame, in decimal.
class TextPointComponent final : public BaseComponent
{
public:
    TextPointComponent() = default;

    void Update(const SceneContext& context) override;

    PointerReference<TextComponent> Text;
};

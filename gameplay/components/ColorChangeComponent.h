#pragma once
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "platform/math/XMath.h"

// Tints a model with the game's colour: the model's material parameter
// names this component, and a colour-multiplying material reads its current
// colour (Blue or Red, as the game's colour was at the last update) at every
// draw, so edits of either show at once.
class ColorChangeComponent final : public BaseComponent
{
public:
    ColorChangeComponent() = default;
    ~ColorChangeComponent() override;

    void Update(const SceneContext& context) override;

    const XMFLOAT4& GetCurrentColor() const { return m_ShowsRed ? Red : Blue; }
    // The live colour changer a model's material parameter names, or null.
    static const ColorChangeComponent* FromMaterialParameter(const BaseComponent* pParameter);

    PointerReference<ModelComponent> Model;
    XMFLOAT4 Blue{0.2f, 0.8f, 1.0f, 1.0f};
    XMFLOAT4 Red{1.0f, 0.2f, 0.2f, 1.0f};

private:
    bool m_ShowsRed = false;
};

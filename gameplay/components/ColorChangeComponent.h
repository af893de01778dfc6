#pragma once
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "platform/math/XMath.h"

// Tints a model with the game's colour: the model's material parameter
// points at this component's Blue or Red, which a colour-multiplying
// material reads at every draw.
class ColorChangeComponent final : public BaseComponent
{
public:
    ColorChangeComponent() = default;
    ~ColorChangeComponent() override;

    void Update(const SceneContext& context) override;

    PointerReference<ModelComponent> Model;
    XMFLOAT4 Blue{0.2f, 0.8f, 1.0f, 1.0f};
    XMFLOAT4 Red{1.0f, 0.2f, 0.2f, 1.0f};
};

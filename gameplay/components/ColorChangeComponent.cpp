#include "gameplay/components/ColorChangeComponent.h"

#include "gameplay/components/GameState.h"

ColorChangeComponent::~ColorChangeComponent()
{
    // The model must not keep reading a freed colour.
    if (Model.IsValid())
        Model->SetMaterialParameter(nullptr);
}

void ColorChangeComponent::Update(const SceneContext& context)
{
    const GameState* pState = GameState::GetCurrent();
    if (!Model.IsValid() || !pState)
        return;
    Model->SetMaterialParameter(pState->IsRed ? &Red : &Blue);
}

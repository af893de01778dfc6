#include "gameplay/components/ColorChangeComponent.h"

#include "gameplay/components/GameState.h"

ColorChangeComponent::~ColorChangeComponent()
{
    // The model must not keep naming a freed component; a parameter given to
    // another since is left alone.
    if (Model.IsValid() && Model->GetMaterialParameter() == this)
        Model->SetMaterialParameter(nullptr);
}

const ColorChangeComponent* ColorChangeComponent::FromMaterialParameter(const BaseComponent* pParameter)
{
    if (!pParameter || !ReferenceType<BaseComponent>::IsRegistered(pParameter))
        return nullptr;
    return dynamic_cast<const ColorChangeComponent*>(pParameter);
}

void ColorChangeComponent::Update(const SceneContext& context)
{
    const GameState* pState = GameState::GetCurrent();
    if (!Model.IsValid() || !pState)
        return;
    m_ShowsRed = pState->IsRed;
    Model->SetMaterialParameter(this);
}

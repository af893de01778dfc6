#include "gameplay/components/ColorModelComponent.h"

#include "gameplay/components/GameState.h"

void ColorModelComponent::Update(const SceneContext& context)
{
    const GameState* pState = GameState::GetCurrent();
    if (!Model.IsValid() || !pState)
        return;
    const bool normal = pState->IsRed == IsRed;
    const int id = static_cast<int>(normal ? NormalMaterial.Id : SpecialMaterial.Id);
    if (id != Model->GetMaterialId())
        Model->SetMaterial(id);
    // Every frame: the model keeps the mesh it has when the path is the same
    // or names no file.
    Model->SetMesh(context, normal ? NormalModel : SpecialModel);
}

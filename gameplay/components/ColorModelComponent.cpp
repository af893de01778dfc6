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
    {
        Model->SetMaterial(id);
        Model->UpdateMaterial(context);
    }
    // Only a change of mesh is installed: installing one replaces the model's
    // animator (its clip would restart every frame) and asks the file system.
    // A path that gave no mesh is not asked for again until it is left.
    const std::wstring& mesh = normal ? NormalModel : SpecialModel;
    if (mesh == Model->GetAssetFile() || mesh == m_RefusedMesh)
        return;
    Model->SetMesh(context, mesh);
    m_RefusedMesh = Model->GetAssetFile() == mesh ? std::wstring() : mesh;
}

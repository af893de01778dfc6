#include "gameplay/components/ColorModelComponentEditor.h"

#include "engine/scene/GameObject.h"
#include "game/scene/FileScene.h"

const ColorModelComponentEditor::Table ColorModelComponentEditor::Fields{
    {
        Field::Of<&ColorModelComponent::Model>("Model"),
        Field::Of<&ColorModelComponent::NormalModel>("NormalModel").ReadOnly().Drops(EditorGui::ModelPayload),
        Field::Of<&ColorModelComponent::SpecialModel>("SpecialModel").ReadOnly().Drops(EditorGui::ModelPayload),
        Field::Of<&ColorModelComponentEditor::NormalId>("NormalMaterial")
            .Then<&ColorModelComponentEditor::FindNormal>()
            .DrawWith<&ColorModelComponentEditor::DrawNormal>()
            .Labelled("Normal Material"),
        Field::Of<&ColorModelComponentEditor::SpecialId>("SpecialMaterial")
            .Then<&ColorModelComponentEditor::FindSpecial>()
            .DrawWith<&ColorModelComponentEditor::DrawSpecial>()
            .Labelled("Special Material"),
        Field::Of<&ColorModelComponent::IsRed>("IsRed"),
    },
    {"IsRed", "Model", "NormalModel", "SpecialModel", "NormalMaterial", "SpecialMaterial"}};

MaterialEntry ColorModelComponentEditor::FindEntry(const FileScene* pScene, unsigned int id)
{
    if (!pScene || pScene->GetMaterials().empty())
        return MaterialEntry{};
    for (const MaterialEntry& entry : pScene->GetMaterials())
        if (entry.Id == id)
            return entry;
    return pScene->GetMaterials().front();
}

void ColorModelComponentEditor::FindNormal()
{
    GetTarget()->NormalMaterial = FindEntry(GetScene(), GetTarget()->NormalMaterial.Id);
}

void ColorModelComponentEditor::FindSpecial()
{
    GetTarget()->SpecialMaterial = FindEntry(GetScene(), GetTarget()->SpecialMaterial.Id);
}

bool ColorModelComponentEditor::DrawMaterial(MaterialEntry& entry, const char* label)
{
    // A dropped entry is looked up again in the scene of the component's
    // object, so the field holds that scene's own entry.
    const GameObject* pObject = GetTarget()->GetGameObject();
    const FileScene* pScene = dynamic_cast<const FileScene*>(pObject ? pObject->GetScene() : nullptr);
    EditorGui::ReadOnlyText(entry.Name, label);
    MaterialEntry dropped;
    if (!EditorGui::MaterialDropTarget(dropped))
        return false;
    entry = FindEntry(pScene, dropped.Id);
    return true;
}

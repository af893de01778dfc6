/*
 * Edits a ColorModelComponent whose material fields store only ids. After each edit, FindNormal or
 * FindSpecial rebuilds the whole entry from the editor's scene list. A material dropped on a field
 * is looked up instead in the scene of the component's object. Both paths use FindEntry for the
 * lookup.
 */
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

void ColorModelComponentEditor::FindEntry(MaterialEntry& entry, const FileScene* pScene, unsigned int id)
{
    // With no scene (or one that is not a file scene) or an empty list, the entry is reset, which
    // also drops its old id.
    if (!pScene || pScene->GetMaterials().empty())
    {
        entry = MaterialEntry{};
        return;
    }
    // Fallback when no id matches: with ids {0, 3, 7}, asking for 5 gives the entry with id 0.
    const MaterialEntry* pFound = &pScene->GetMaterials().front();
    for (const MaterialEntry& listed : pScene->GetMaterials())
    {
        // If ids repeat, the first match wins.
        if (listed.Id == id)
        {
            pFound = &listed;
            break;
        }
    }
    // id arrived by value, so passing the entry's own Id still works even though entry is
    // overwritten here.
    entry = *pFound;
}

void ColorModelComponentEditor::FindNormal()
{
    FindEntry(GetTarget()->NormalMaterial, GetScene(), GetTarget()->NormalMaterial.Id);
}

void ColorModelComponentEditor::FindSpecial()
{
    FindEntry(GetTarget()->SpecialMaterial, GetScene(), GetTarget()->SpecialMaterial.Id);
}

bool ColorModelComponentEditor::DrawMaterial(MaterialEntry& entry, const char* label)
{
    // A dropped entry is looked up again in the scene of the component's
    // object, so the field holds that scene's own entry.
    const GameObject* pObject = GetTarget()->GetGameObject();
    const FileScene* pScene = dynamic_cast<const FileScene*>(pObject ? pObject->GetScene() : nullptr);
    EditorGui::ReadOnlyText(entry.Name, label);
    MaterialEntry dropped;
    // Returns true only on a drop, the one case in which the entry changes.
    if (!EditorGui::MaterialDropTarget(dropped))
        return false;
    FindEntry(entry, pScene, dropped.Id);
    return true;
}

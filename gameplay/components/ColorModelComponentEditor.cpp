#include "gameplay/components/ColorModelComponentEditor.h"

#include "engine/scene/GameObject.h"
#include "game/scene/FileScene.h"

#include <imgui.h>

MaterialEntry ColorModelComponentEditor::FindEntry(const FileScene* pScene, unsigned int id)
{
    if (!pScene || pScene->GetMaterials().empty())
        return MaterialEntry{};
    for (const MaterialEntry& entry : pScene->GetMaterials())
        if (entry.Id == id)
            return entry;
    return pScene->GetMaterials().front();
}

void ColorModelComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    ColorModelComponent* pColor = GetTarget();
    ReadReference(pColor->Model, "Model", object);
    JsonReadWideString(pColor->NormalModel, "NormalModel", object);
    JsonReadWideString(pColor->SpecialModel, "SpecialModel", object);
    // Looked up whether or not the member is present.
    unsigned int id = pColor->NormalMaterial.Id;
    JsonReadUInt(id, "NormalMaterial", object);
    pColor->NormalMaterial = FindEntry(GetScene(), id);
    id = pColor->SpecialMaterial.Id;
    JsonReadUInt(id, "SpecialMaterial", object);
    pColor->SpecialMaterial = FindEntry(GetScene(), id);
    JsonReadBool(pColor->IsRed, "IsRed", object);
}

void ColorModelComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const ColorModelComponent* pColor = GetTarget();
    GenericPointerRef::Serialize(pColor->Model, "Model", object, allocator);
    JsonWriteWideString(pColor->NormalModel, "NormalModel", object, allocator);
    JsonWriteWideString(pColor->SpecialModel, "SpecialModel", object, allocator);
    JsonWriteUInt(pColor->NormalMaterial.Id, "NormalMaterial", object, allocator);
    JsonWriteUInt(pColor->SpecialMaterial.Id, "SpecialMaterial", object, allocator);
    JsonWriteBool(pColor->IsRed, "IsRed", object, allocator);
}

void ColorModelComponentEditor::DrawContents()
{
    ColorModelComponent* pColor = GetTarget();
    ImGui::Checkbox("IsRed", &pColor->IsRed);
    PointerReference<ModelComponent>::DrawField(&pColor->Model, "Model");
    EditorGui::InputWideString(pColor->NormalModel, "NormalModel", true);
    EditorGui::PathDropTarget(pColor->NormalModel, "model");
    EditorGui::InputWideString(pColor->SpecialModel, "SpecialModel", true);
    EditorGui::PathDropTarget(pColor->SpecialModel, "model");

    // A dropped entry is looked up again in the scene of the component's
    // object, so the field holds that scene's own entry.
    const FileScene* pScene =
        dynamic_cast<const FileScene*>(pColor->GetGameObject() ? pColor->GetGameObject()->GetScene() : nullptr);
    EditorGui::ReadOnlyText(pColor->NormalMaterial.Name, "Normal Material");
    MaterialEntry dropped;
    if (EditorGui::MaterialDropTarget(dropped))
        pColor->NormalMaterial = FindEntry(pScene, dropped.Id);
    EditorGui::ReadOnlyText(pColor->SpecialMaterial.Name, "Special Material");
    if (EditorGui::MaterialDropTarget(dropped))
        pColor->SpecialMaterial = FindEntry(pScene, dropped.Id);
}

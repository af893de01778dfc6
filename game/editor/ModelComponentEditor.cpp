#include "game/editor/ModelComponentEditor.h"

#include "game/scene/FileScene.h"
#include "platform/strings/WideString.h"

#include <imgui.h>

void ModelComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    ModelComponent* pModel = GetTarget();
    m_EditPath = pModel->GetAssetFile();
    JsonReadWideString(m_EditPath, "AssetFile", object);

    int materialId = pModel->GetMaterialId();
    if (JsonReadInt(materialId, "MaterialId", object))
        pModel->SetMaterial(materialId);
    if (FileScene* pScene = GetScene())
    {
        const auto& materials = pScene->GetMaterials();
        m_Entry = {};
        for (const MaterialEntry& entry : materials)
            if (static_cast<int>(entry.Id) == pModel->GetMaterialId())
            {
                m_Entry = entry;
                break;
            }
        if (static_cast<int>(m_Entry.Id) != pModel->GetMaterialId() && !materials.empty())
            m_Entry = materials.front();
        if (static_cast<int>(m_Entry.Id) != pModel->GetMaterialId())
            pModel->SetMaterial(static_cast<int>(m_Entry.Id));
    }

    bool flag = pModel->GetCastShadows();
    if (JsonReadBool(flag, "CastShadows", object))
        pModel->SetCastShadows(flag);
    flag = pModel->GetTransparent();
    if (JsonReadBool(flag, "Transparent", object))
        pModel->SetTransparent(flag);

    // The mesh loads while the file is read (and again when the object is
    // attached).
    if (FileScene* pScene = GetScene())
        pModel->SetMesh(pScene->GetSceneContext(), m_EditPath);
}

void ModelComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const ModelComponent* pModel = GetTarget();
    JsonWriteWideString(pModel->GetAssetFile(), "AssetFile", object, allocator);
    JsonWriteUInt(static_cast<unsigned int>(pModel->GetMaterialId()), "MaterialId", object, allocator);
    JsonWriteBool(pModel->GetCastShadows(), "CastShadows", object, allocator);
    JsonWriteBool(pModel->GetTransparent(), "Transparent", object, allocator);
}

void ModelComponentEditor::DrawContents()
{
    ModelComponent* pModel = GetTarget();
    ImGui::TextUnformatted(("AssetFile: " + NarrowBytes(m_EditPath)).c_str());
    ImGui::TextUnformatted(("Material: " + m_Entry.Name).c_str());
    bool castShadows = pModel->GetCastShadows();
    if (ImGui::Checkbox("CastShadows", &castShadows))
        pModel->SetCastShadows(castShadows);
    bool transparent = pModel->GetTransparent();
    if (ImGui::Checkbox("Is Transparent", &transparent))
        pModel->SetTransparent(transparent);
}

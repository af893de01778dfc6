#include "game/editor/ModelComponentEditor.h"

#include "engine/core/Logger.h"
#include "game/editor/ComponentEditing.h"
#include "game/json/AssetPaths.h"
#include "game/scene/FileScene.h"

#include <imgui.h>

void ModelComponentEditor::SelectEntry(unsigned int id)
{
    FileScene* pScene = GetScene();
    if (!pScene || pScene->GetMaterials().empty())
        return;
    const auto& materials = pScene->GetMaterials();
    m_Entry = materials.front();
    for (const MaterialEntry& entry : materials)
    {
        if (entry.Id == id)
        {
            m_Entry = entry;
            break;
        }
    }
    ModelComponent* pModel = GetTarget();
    if (static_cast<int>(m_Entry.Id) != pModel->GetMaterialId())
        pModel->SetMaterial(static_cast<int>(m_Entry.Id));
}

void ModelComponentEditor::Update(const SceneContext& context)
{
    if (!ComponentEditing::IsAlive(Base()))
        return;
    ModelComponent* pModel = GetTarget();
    pModel->Update(context);

    FileScene* pScene = GetScene();
    if (pScene && !pScene->GetMaterialIds().contains(m_Entry.Id))
    {
        // The entry shown is the default one again, not a stale name.
        m_Entry = pScene->GetMaterials().empty() ? MaterialEntry{} : pScene->GetMaterials().front();
        m_Entry.Id = 0;
        if (pModel->GetMaterialId() != 0)
            pModel->SetMaterial(0);
    }

    if (m_PathChanged)
    {
        m_PathChanged = false;
        if (IsModelFile(m_EditPath))
        {
            pModel->SetMesh(context, m_EditPath);
        }
        else
        {
            Logger::LogWarning(L"[ModelComponentEditor] " + m_EditPath +
                               L" names no existing .twm file: the model keeps " + pModel->GetAssetFile());
            m_EditPath = pModel->GetAssetFile();
        }
    }
}

void ModelComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    ModelComponent* pModel = GetTarget();
    // The model's own file only when the record names none (one copy less
    // per model of a level).
    if (!JsonReadWideString(m_EditPath, "AssetFile", object))
        m_EditPath = pModel->GetAssetFile();

    int materialId = pModel->GetMaterialId();
    if (JsonReadInt(materialId, "MaterialId", object))
        pModel->SetMaterial(materialId);
    SelectEntry(static_cast<unsigned int>(pModel->GetMaterialId()));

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
    EditorGui::SelectableText(m_EditPath, "AssetFile");
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID))
    {
        EditorGui::SetPathPayload(EditorGui::ModelPayload, m_EditPath);
        ImGui::EndDragDropSource();
    }
    if (EditorGui::PathDropTarget(m_EditPath, EditorGui::ModelPayload))
        m_PathChanged = true;

    EditorGui::ReadOnlyText(m_Entry.Name, "Material");
    MaterialEntry dropped;
    if (EditorGui::MaterialDropTarget(dropped))
    {
        // The payload may come from another scene: the id is looked up here.
        if (GetScene())
            SelectEntry(dropped.Id);
        else
        {
            m_Entry = dropped;
            pModel->SetMaterial(static_cast<int>(dropped.Id));
        }
    }

    bool castShadows = pModel->GetCastShadows();
    if (ImGui::Checkbox("CastShadows", &castShadows))
        pModel->SetCastShadows(castShadows);
    bool transparent = pModel->GetTransparent();
    if (ImGui::Checkbox("Is Transparent", &transparent))
        pModel->SetTransparent(transparent);
}

#include "game/editor/ModelComponentEditor.h"

#include "engine/core/Logger.h"
#include "game/editor/ComponentEditing.h"
#include "game/json/AssetPaths.h"
#include "game/scene/FileScene.h"

#include <imgui.h>

// The mesh path is written as it was read, or as a drop that loaded left
// it: a mesh file missing now is not lost from the level. The material id
// unsigned.
const ModelComponentEditor::Table ModelComponentEditor::Fields{{
    Field::Of<&ModelComponentEditor::m_EditPath>("AssetFile")
        .ReadWith<&ModelComponentEditor::ReadAssetFile>()
        .WrittenFrom<&ModelComponentEditor::GetWrittenPath>()
        .DrawWith<&ModelComponentEditor::DrawAssetFile>(),
    Field::Of<&ModelComponent::GetMaterialId, &ModelComponent::SetMaterial>("MaterialId")
        .Labelled("Material")
        .Then<&ModelComponentEditor::SelectModelEntry>()
        .WrittenFrom<&ModelComponentEditor::WrittenMaterialId>()
        .DrawWith<&ModelComponentEditor::DrawMaterial>(),
    Field::Of<&ModelComponent::GetCastShadows, &ModelComponent::SetCastShadows>("CastShadows"),
    Field::Of<&ModelComponent::GetTransparent, &ModelComponent::SetTransparent>("Transparent")
        .Labelled("Is Transparent"),
}};

void ModelComponentEditor::SelectEntry(unsigned int id)
{
    FileScene* pScene = GetScene();
    if (!pScene || pScene->GetMaterials().empty())
        return;
    const auto& materials = pScene->GetMaterials();
    const MaterialEntry* pEntry = &materials.front();
    for (const MaterialEntry& entry : materials)
    {
        if (entry.Id == id)
        {
            pEntry = &entry;
            break;
        }
    }
    // One copy: a level reads thousands of models.
    m_Entry = *pEntry;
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
        // Only a path that gave the model its mesh is taken (the loader has
        // said why a .twm file did not).
        bool taken = false;
        if (!IsModelFile(m_EditPath))
            Logger::LogWarning(L"[ModelComponentEditor] " + m_EditPath +
                               L" names no existing .twm file: the model keeps " + m_PathBeforeDrop);
        else
        {
            pModel->SetMesh(context, m_EditPath);
            taken = pModel->GetAssetFile() == m_EditPath;
        }
        if (!taken)
            m_EditPath = m_PathBeforeDrop;
    }
}

void ModelComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    EditorBase::DeserializeFields(object);
    if (FileScene* pScene = GetScene())
        GetTarget()->SetMesh(pScene->GetSceneContext(), m_EditPath);
}

bool ModelComponentEditor::ReadAssetFile(const Field& field, const rapidjson::Value* pMember)
{
    // The model's own file only when the record names none (one copy less
    // per model of a level).
    if (JsonReadWideString(m_EditPath, field.Key, pMember))
        return true;
    m_EditPath = GetTarget()->GetAssetFile();
    return false;
}

bool ModelComponentEditor::DrawAssetFile(const Field& field)
{
    EditorGui::SelectableText(m_EditPath, field.Label);
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID))
    {
        EditorGui::SetPathPayload(EditorGui::ModelPayload, m_EditPath);
        ImGui::EndDragDropSource();
    }
    std::wstring dropped;
    if (!EditorGui::PathDropTarget(dropped, EditorGui::ModelPayload))
        return false;
    if (!m_PathChanged)
        m_PathBeforeDrop = m_EditPath;
    m_EditPath = std::move(dropped);
    m_PathChanged = true;
    return true;
}

bool ModelComponentEditor::DrawMaterial(const Field& field)
{
    EditorGui::ReadOnlyText(m_Entry.Name, field.Label);
    MaterialEntry dropped;
    if (!EditorGui::MaterialDropTarget(dropped))
        return false;
    // The payload may come from another scene: the id is looked up here.
    if (GetScene())
        SelectEntry(dropped.Id);
    else
    {
        m_Entry = dropped;
        GetTarget()->SetMaterial(static_cast<int>(dropped.Id));
    }
    return true;
}

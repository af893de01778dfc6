/*
 * Keeps one entry per effect it created, pairing the effect with its name, inspector, enabled flag
 * and expanded state. Each effect is made by PostEffectRegistry from its name and added to the
 * component, and it is initialized when a scene is active. Loading reads one JSON member per
 * effect, saving writes them back in entry order, and the panel creates, toggles, edits and
 * deletes entries. The entries own the inspectors.
 */
#include "gameplay/posteffects/PostProcessingComponentEditor.h"

#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/graphics/IPostProcessingMaterial.h"
#include "game/json/JsonHelpers.h"
#include "game/registry/EditorRegistry.h"
#include "game/registry/PostEffectRegistry.h"

#include <imgui.h>

PostProcessingComponentEditor::~PostProcessingComponentEditor()
{
    for (Entry& entry : m_Entries)
        delete entry.pInspector;
}

bool PostProcessingComponentEditor::CreateEffect(const std::string& name)
{
    bool known = false;
    CreateEntry(name, known);
    return known;
}

PostProcessingComponentEditor::Entry* PostProcessingComponentEditor::CreateEntry(const std::string& name, bool& known)
{
    known = false;
    IPostProcessingMaterial* pEffect = PostEffectRegistry::Create(name);
    if (!pEffect)
        return nullptr;
    known = true;
    // With no target, or with the name already taken, this editor still owns the new effect, so it
    // is deleted here; known stays true.
    if (!m_pTarget || !m_pTarget->AddEffect(pEffect, name))
    {
        delete pEffect;
        return nullptr;
    }
    if (GameScene* pScene = SceneManager::GetInstance()->GetActiveScene())
        pEffect->Initialize(pScene->GetSceneContext());
    Entry entry;
    entry.Name = name;
    entry.pEffect = pEffect;
    entry.pInspector = EditorRegistry::CreateEditor(name, pEffect);
    m_Entries.push_back(entry);
    // This points at the vector's last element and is valid only until the next push_back.
    return &m_Entries.back();
}

void PostProcessingComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    if (!object.IsObject())
        return;
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member)
    {
        // Each member name is used as a post-effect key; a name that is no key creates nothing and
        // the member is skipped.
        const std::string name(member->name.GetString(), member->name.GetStringLength());
        bool known = false;
        Entry* pEntry = CreateEntry(name, known);
        // A name the component already has: the member belongs to no new
        // entry and is skipped, never applied to another effect's entry.
        if (!pEntry)
            continue;
        const rapidjson::Value& value = member->value;
        // A value that is no object reads as {}: defaults, enabled.
        if (value.IsObject())
        {
            if (pEntry->pInspector)
                pEntry->pInspector->Deserialize(value);
            if (const rapidjson::Value* pEnabled = JsonFindMember(value, "Enabled"))
                pEntry->Enabled = pEnabled->IsTrue();
        }
        // This is applied even for a non-object value, so every created effect starts with its
        // read flag; Update later combines that flag with Preview.
        pEntry->pEffect->SetEnabled(pEntry->Enabled);
    }
}

void PostProcessingComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    for (Entry& entry : m_Entries)
    {
        rapidjson::Value effect(rapidjson::kObjectType);
        if (entry.pInspector)
            entry.pInspector->Serialize(effect, allocator);
        JsonWriteBool(entry.Enabled, "Enabled", effect, allocator);
        // Writes one object per entry, holding the inspector's fields and Enabled, paired with the
        // entry's name, which DeserializeFields reads back as a key.
        JsonWriteValue(effect, entry.Name, object, allocator);
    }
}

void PostProcessingComponentEditor::Update(const SceneContext&)
{
    for (Entry& entry : m_Entries)
        entry.pEffect->SetEnabled(m_Preview && entry.Enabled);
}

void PostProcessingComponentEditor::DrawContents()
{
    if (!m_pTarget)
        return;
    ImGui::Checkbox("Preview effect", &m_Preview);
    // Because the list is static, the keys are read on the first draw only, and keys registered
    // later do not appear.
    static const std::vector<std::string> keys = PostEffectRegistry::Keys();
    if (ImGui::BeginCombo("Post Process", "Create"))
    {
        for (const std::string& key : keys)
            if (ImGui::Selectable(key.c_str()))
                CreateEffect(key);
        ImGui::EndCombo();
    }
    for (std::size_t i = 0; i < m_Entries.size();)
    {
        Entry& entry = m_Entries[i];
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::ArrowButton("##expand", entry.Expanded ? ImGuiDir_Down : ImGuiDir_Right))
            entry.Expanded = !entry.Expanded;
        ImGui::SameLine();
        ImGui::TextUnformatted(entry.Name.c_str());
        bool erased = false;
        if (entry.Expanded)
        {
            ImGui::Indent();
            if (ImGui::Button("Delete"))
            {
                m_pTarget->RemoveEffect(entry.Name);
                delete entry.pEffect;
                delete entry.pInspector;
                // The effect leaves the scene's list before it is deleted, so the scene never
                // holds a deleted pointer. i is not advanced, so the entry that moved into slot i
                // is drawn next.
                m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
                erased = true;
            }
            else
            {
                ImGui::Checkbox("Enabled", &entry.Enabled);
                if (entry.pInspector)
                    entry.pInspector->Draw();
            }
            ImGui::Unindent();
        }
        ImGui::PopID();
        if (!erased)
            ++i;
    }
}

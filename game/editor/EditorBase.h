#pragma once
#include "engine/scene/BaseComponent.h"
#include "game/editor/ComponentEditing.h"
#include "game/editor/EditorGui.h"
#include "game/editor/PointerReferenceField.h"
#include "game/editor/TargetEditor.h"
#include "game/json/JsonHelpers.h"
#include "game/references/GenericPointerRef.h"

#include <imgui.h>
#include <type_traits>

class FileScene;
class TransformComponent;

// Base of every component inspector. Reads and writes the shared record
// ("id", "editorOnly") around the type's own members (its field table),
// draws the panel header with its shared controls, and deletes an
// editor-only target when the inspector goes (how editor-only components
// leave a loaded scene).
template <typename T>
class EditorBase : public TargetEditor<T>
{
public:
    EditorBase(const std::string& name, T* pTarget,
               const typename TargetEditor<T>::Table& fields = TargetEditor<T>::NoFields())
        : TargetEditor<T>(name, pTarget, fields)
    {
    }

    // Every object needs its transform: the flag never removes one.
    ~EditorBase() override
    {
        if (m_IsEditorOnly && !IsTransform)
            ComponentEditing::DeleteComponent(Base());
    }

    bool Draw() override
    {
        // A target destroyed behind the inspector's back is not drawn.
        if (!ComponentEditing::IsAlive(Base()))
            return false;
        if (EditorGui::CollapsingHeader(this->m_Name, this->GetUniqueLabel()))
        {
            EditorGui::ComponentDragSource(Base());
            ImGui::PushID(this->m_UniqueId);
            if constexpr (!IsTransform)
            {
                if (ImGui::Button("Delete component"))
                    m_DeleteRequested = true;
                ImGui::Checkbox("Is Editor Only", &m_IsEditorOnly);
            }
            this->DrawContents();
            ImGui::PopID();
        }
        if (m_DeleteRequested)
        {
            ComponentEditing::DeleteComponent(Base());
            this->m_pTarget = nullptr;
            return true;
        }
        return false;
    }

    void Deserialize(const rapidjson::Value& value) override
    {
        m_pScene = ComponentEditing::GetActiveFileScene();
        if (!ComponentEditing::IsAlive(Base()))
            return;
        ComponentEditing::ReadRecord(Base(), value, m_IsEditorOnly);
        DeserializeFields(value);
    }

    void Serialize(rapidjson::Value& parent, JsonAllocator& allocator) override
    {
        if (!ComponentEditing::IsAlive(Base()))
            return;
        rapidjson::Value object = ComponentEditing::WriteRecord(Base(), m_IsEditorOnly, allocator);
        SerializeFields(object, allocator);
        JsonWriteValue(object, this->m_Name, parent, allocator);
    }

    // The type's own members: its field table's rows, in order.
    virtual void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
    {
        this->m_pFields->Write(*this, object, allocator);
    }
    virtual void DeserializeFields(const rapidjson::Value& object) { this->m_pFields->Read(*this, object); }

    FileScene* GetScene() const { return m_pScene; }
    bool IsDeleteRequested() const { return m_DeleteRequested; }
    bool IsEditorOnly() const { return m_IsEditorOnly; }
    void SetEditorOnly(bool editorOnly) { m_IsEditorOnly = editorOnly; }

protected:
    static constexpr bool IsTransform = std::is_same_v<T, TransformComponent>;

    BaseComponent* Base() const { return this->m_pTarget; }

    // Reference members: queued with the target as their holder, so the
    // drain skips them if the target is destroyed first.
    void ReadReference(GenericPointerRef& reference, std::string_view key, const rapidjson::Value& object) const
    {
        GenericPointerRef::Deserialize(reference, key, object, Base());
    }

    FileScene* m_pScene = nullptr;
    bool m_DeleteRequested = false;
    bool m_IsEditorOnly = false;
};

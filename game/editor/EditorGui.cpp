/*
 * Implements the editor's ImGui field widgets: text boxes, tag and collision-mask editors, texture
 * and prefab path fields, and the drag-and-drop calls. These carry component and object pointers,
 * material byte copies and 16-bit path units between windows. Text widgets draw into a local
 * zero-terminated copy, so the caller's string changes only after an edit. Drop targets copy
 * payload bytes out with memcpy instead of casting ImGui's buffer. Sub-widgets that repeat are
 * wrapped in PushID/PopID so their ids stay the same from frame to frame.
 */
#include "game/editor/EditorGui.h"

#include "engine/graphics/ParticleSettings.h"
#include "game/editor/MaterialPayload.h"
#include "game/editor/ParticleSettingsMembers.h"
#include "game/json/AssetPaths.h"
#include "game/registry/Editor.h"
#include "game/scene/MaterialEntry.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <imgui_internal.h>
#include <vector>

namespace EditorGui
{
namespace
{
// A zero-terminated copy, never shorter than the value.
std::vector<char> EditBuffer(const std::string& value)
{
    // For a 10-character value the buffer is 255 bytes; for a 300-character value it is 301 bytes,
    // and the last byte is the terminator.
    std::vector<char> buffer(std::max<std::size_t>(TextBufferSize, value.size() + 1), '\0');
    std::memcpy(buffer.data(), value.data(), value.size());
    return buffer;
}
}

bool InputString(std::string& value, const std::string& label, bool readOnly)
{
    std::vector<char> buffer = EditBuffer(value);
    if (readOnly)
        ImGui::PushItemFlag(ImGuiItemFlags_Disabled, true);
    // ImGui edits the buffer in place and never exceeds buffer.size() bytes including the
    // terminator.
    const bool edited = ImGui::InputText(label.c_str(), buffer.data(), buffer.size());
    if (readOnly)
        ImGui::PopItemFlag();
    if (edited)
        value.assign(buffer.data());
    return edited;
}

bool InputWideString(std::wstring& value, const std::string& label, bool readOnly)
{
    std::string narrow = NarrowBytes(value);
    if (!InputString(narrow, label, readOnly))
        return false;
    value = WidenBytes(narrow);
    return true;
}

bool ReadOnlyText(const std::string& value, const std::string& label)
{
    std::string copy = value;
    // The result is dropped: a disabled box cannot be edited, and editing the copy keeps the
    // caller's value untouched.
    InputString(copy, label, true);
    return false;
}

void SelectableText(const std::wstring& value, const std::string& label)
{
    std::vector<char> buffer = EditBuffer(NarrowBytes(value));
    // With the ReadOnly flag the text can still be selected and copied, but the buffer is never
    // written.
    ImGui::InputText(label.c_str(), buffer.data(), buffer.size(), ImGuiInputTextFlags_ReadOnly);
}

// Bounds-checked, so -1 or 4 yields "" instead of reading past TagNames.
const char* TagName(int tag) { return tag >= 0 && tag < TagCount ? TagNames[tag] : ""; }

bool TagCombo(int& tag, const std::string& label)
{
    const char* preview = TagName(tag);
    bool chosen = false;
    if (ImGui::BeginCombo(label.c_str(), preview))
    {
        for (int i = 0; i < TagCount; ++i)
        {
            if (ImGui::Selectable(TagNames[i], tag == i))
            {
                tag = i;
                chosen = true;
            }
        }
        ImGui::EndCombo();
    }
    // True on any click on an item, including a click that re-selects the current tag.
    return chosen;
}

bool ParticleSettingsFields(ParticleSettings& settings)
{
    ImGui::Text("Particle Settings:");
    ImGui::Indent(20);
    bool changed = false;
    // Each member's Place gives a pointer into settings. A Count of 1 or 3 picks a drag field, and
    // any other count is drawn as a four-float colour.
    for (const ParticleSettingsMembers::Member& member : ParticleSettingsMembers::Members)
    {
        float* pValue = member.Place(settings);
        if (member.Count == 1)
            changed |= ImGui::DragFloat(member.Label, pValue);
        else if (member.Count == 3)
            changed |= ImGui::DragFloat3(member.Label, pValue);
        else
            changed |= ImGui::ColorEdit4(member.Label, pValue);
    }
    ImGui::Unindent(20);
    return changed;
}

void MaterialEntryField(MaterialEntry& entry)
{
    // The same id every frame: a box or a drag the user holds keeps its grip.
    ImGui::PushID(entry.Editor ? static_cast<const void*>(entry.Editor) : static_cast<const void*>(&entry));
    InputString(entry.Name, "Name", false);
    ImGui::Indent(30);
    // An entry of an unknown type has no inspector.
    if (entry.Editor)
        entry.Editor->Draw();
    ImGui::Unindent(30);
    ImGui::PopID();
}

bool ArrowToggle(bool& expanded)
{
    // Identified in the caller's scope, the same every frame (a press and
    // its release come in different frames).
    const bool pressed = ImGui::ArrowButton("arrow", expanded ? ImGuiDir_Down : ImGuiDir_Right);
    if (pressed)
        expanded = !expanded;
    return pressed;
}

bool TexturePathField(std::wstring& editText, std::wstring& path, const std::string& label, bool& expanded,
                      ImTextureID texture)
{
    // The label scopes the "arrow" id, so two path fields in one window get separate buttons.
    ImGui::PushID(label.c_str());
    ArrowToggle(expanded);
    ImGui::PopID();
    ImGui::SameLine();
    // path changes only when the typed text names a texture file. Otherwise editText keeps the
    // typing and path keeps the last accepted value.
    if (InputWideString(editText, label, false) && IsTextureFile(editText))
    {
        path = editText;
        return true;
    }
    if (expanded && texture)
        ImGui::Image(texture, ImVec2(100, 100), ImVec2(0, 0), ImVec2(1, 1), ImVec4(1, 1, 1, 1), ImVec4(0, 0, 0, 0));
    return false;
}

void CollisionGroupField(bool& expanded, unsigned int& mask, unsigned int resetValue, const std::string& label)
{
    static constexpr const char* BitNames[] = {"Default", "Red",     "Blue",    "Custom1", "Custom2",
                                               "Custom3", "Custom4", "Custom5", "Custom6", "Custom7"};
    // The mask's address scopes the ids, so "Reset" and the bit buttons of two group fields never
    // share an id.
    ImGui::PushID(static_cast<const void*>(&mask));
    ArrowToggle(expanded);
    ImGui::SameLine();
    ImGui::TextUnformatted(label.c_str());
    if (expanded)
    {
        if (ImGui::Button("Reset"))
            mask = resetValue;
        ImGui::Indent(30);
        for (unsigned int bit = 0; bit < 10; ++bit)
        {
            // For mask 0b101, "Default" and "Blue" keep the normal button colour, while the other
            // eight get a transparent background.
            const bool set = (mask & (1u << bit)) != 0;
            if (!set)
                ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
            if (ImGui::Button(BitNames[bit]))
                mask ^= 1u << bit;
            // Tests set as it was read before the click, so the push and pop stay paired even when
            // this press flipped the bit.
            if (!set)
                ImGui::PopStyleColor();
        }
        ImGui::Unindent(30);
    }
    ImGui::PopID();
}

void ComponentDragSource(BaseComponent* pComponent)
{
    // SourceAllowNullID lets an item without an id, such as plain text, start the drag.
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID))
    {
        // The payload is the pointer value itself (sizeof(pComponent) bytes read from the local),
        // not the component.
        ImGui::SetDragDropPayload(ComponentPayload, &pComponent, sizeof(pComponent));
        ImGui::EndDragDropSource();
    }
}

void SetPathPayload(const char* payloadType, const std::wstring& path)
{
    // The payload is 16-bit units whatever the width of wchar_t here.
    std::vector<std::uint16_t> units(path.size());
    for (std::size_t i = 0; i < path.size(); ++i)
        units[i] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(path[i]) & 0xFFFFu);
    ImGui::SetDragDropPayload(payloadType, units.data(), units.size() * sizeof(std::uint16_t));
}

void SetMaterialPayload(const MaterialEntry& entry)
{
    const MaterialPayload payload = MaterialPayload::From(entry);
    // A byte copy of the whole struct; MaterialDropTarget accepts only a payload of exactly this
    // size.
    ImGui::SetDragDropPayload(MaterialPayloadType, &payload, sizeof(payload));
}

void SetGameObjectPayload(GameObject* pObject)
{
    ImGui::SetDragDropPayload(GameObjectPayload, &pObject, sizeof(pObject));
}

bool PathDropTarget(std::wstring& path, const char* payloadType)
{
    bool accepted = false;
    if (ImGui::BeginDragDropTarget())
    {
        if (const ImGuiPayload* pPayload = ImGui::AcceptDragDropPayload(payloadType, 0))
        {
            // Two bytes per unit, and an odd trailing byte is dropped: 10 bytes give 5 characters,
            // and null data gives an empty path.
            const std::size_t count = pPayload->Data ? static_cast<std::size_t>(pPayload->DataSize) / 2 : 0;
            std::wstring dropped(count, L'\0');
            for (std::size_t i = 0; i < count; ++i)
            {
                std::uint16_t unit = 0;
                std::memcpy(&unit, static_cast<const char*>(pPayload->Data) + 2 * i, sizeof(unit));
                dropped[i] = static_cast<wchar_t>(unit);
            }
            // Any delivered payload of this type replaces path, even an empty one.
            path = dropped;
            accepted = true;
        }
        ImGui::EndDragDropTarget();
    }
    return accepted;
}

bool PrefabDropTarget(std::string& path)
{
    // Goes through the wide path so the 16-bit decoding is shared; path is left as it was unless a
    // drop arrives.
    std::wstring wide = WidenBytes(path);
    if (!PathDropTarget(wide, PrefabPayload))
        return false;
    path = NarrowBytes(wide);
    return true;
}

bool MaterialDropTarget(MaterialEntry& entry)
{
    bool accepted = false;
    if (ImGui::BeginDragDropTarget())
    {
        // With flags 0, ImGui returns a payload only on delivery, when the mouse is released over
        // the target.
        const ImGuiPayload* pPayload = ImGui::AcceptDragDropPayload(MaterialPayloadType, 0);
        if (pPayload && pPayload->Data && pPayload->DataSize == static_cast<int>(sizeof(MaterialPayload)))
        {
            MaterialPayload payload;
            std::memcpy(&payload, pPayload->Data, sizeof(payload));
            payload.CopyTo(entry);
            accepted = true;
        }
        ImGui::EndDragDropTarget();
    }
    return accepted;
}

bool DropField(const std::string& shownText, const std::string& label, void*& value,
               std::initializer_list<const char*> payloadTypes, std::string& acceptedType)
{
    bool result = false;
    // Cleared on every call, so a type from an earlier drop never accompanies a Reset.
    acceptedType.clear();
    ImGui::BeginGroup();
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.5f);
    ReadOnlyText(shownText, "##shown"); // no visible label
    ImGui::SameLine();
    if (ImGui::Button("Reset"))
        result = true;
    ImGui::EndGroup();
    // Called after EndGroup, so the drop target is the whole group: the text box and the button.
    if (ImGui::BeginDragDropTarget())
    {
        for (const char* type : payloadTypes)
        {
            const ImGuiPayload* pPayload = ImGui::AcceptDragDropPayload(type, 0);
            if (!pPayload)
                continue;
            // Only a payload of exactly one pointer is taken.
            if (pPayload->Data && pPayload->DataSize == static_cast<int>(sizeof(void*)))
            {
                std::memcpy(&value, pPayload->Data, sizeof(void*));
                acceptedType = type;
                result = true;
            }
            // The first type with a payload ends the search even when its size is wrong, so later
            // types are not tried.
            break;
        }
        ImGui::EndDragDropTarget();
    }
    // Places the label at the item width plus 5 pixels from the window's content start.
    ImGui::SameLine(ImGui::CalcItemWidth(), 5);
    ImGui::TextUnformatted(label.c_str());
    return result;
}

bool CollapsingHeader(const std::string& label, const std::string& id)
{
    // Passing label through "%s" shows a '%' in it literally, and the separate id keeps the
    // header's open state when the label changes.
    return ImGui::TreeNodeEx(id.c_str(), ImGuiTreeNodeFlags_CollapsingHeader | ImGuiTreeNodeFlags_DefaultOpen, "%s",
                             label.c_str());
}
}

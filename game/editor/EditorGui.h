#pragma once
#include <imgui.h>
#include <initializer_list>
#include <string>

class BaseComponent;
class GameObject;
struct MaterialEntry;
struct ParticleSettings;

// Field widgets of the inspector panels and editor windows. Drawing only:
// they need a current ImGui frame, which nothing in the game creates.
namespace EditorGui
{
// Index = object tag value.
inline constexpr const char* TagNames[] = {"None", "Player", "Danger", "Pickup"};
inline constexpr int TagCount = 4;

// Drag-and-drop payload types.
inline constexpr const char* ComponentPayload = "component"; // BaseComponent*
inline constexpr const char* GameObjectPayload = "go";       // GameObject*
inline constexpr const char* MaterialPayloadType = "material";
inline constexpr const char* PrefabPayload = "prefab"; // paths: UTF-16 units, no terminator
inline constexpr const char* FontPayload = "font";
inline constexpr const char* ModelPayload = "model";
inline constexpr const char* SpritePayload = "sprite";

// The edit buffer holds at least 254 characters; a longer value gets a
// buffer of its own length, so it is never cut short.
inline constexpr int TextBufferSize = 255;

// One-line text box over a copy of the value; true (and value replaced) only
// when the user edited it.
bool InputString(std::string& value, const std::string& label, bool readOnly);
// The same on the low bytes of a wide value; an edit widens the bytes back
// as signed 8-bit values. An unedited value is never touched.
bool InputWideString(std::wstring& value, const std::string& label, bool readOnly);
bool ReadOnlyText(const std::string& value, const std::string& label);
// A read-only box that still takes the mouse, so it can be a drag source
// (a disabled box, as ReadOnlyText draws, never becomes active).
void SelectableText(const std::wstring& value, const std::string& label);

// The name of a tag; empty for a value outside TagNames.
const char* TagName(int tag);
// Combo over TagNames; a tag outside them shows an empty preview.
bool TagCombo(int& tag, const std::string& label);
bool ParticleSettingsFields(ParticleSettings& settings);
void MaterialEntryField(MaterialEntry& entry);
// texture: the preview image (the texture's GPU name), or null.
bool TexturePathField(std::wstring& editText, std::wstring& path, const std::string& label, bool& expanded,
                      ImTextureID texture);
// Bits 0..9 as toggle buttons; bits 10..31 are kept (Reset replaces all 32).
void CollisionGroupField(bool& expanded, unsigned int& mask, unsigned int resetValue, const std::string& label);

// Arrow button "arrow" in the caller's id scope; a press toggles expanded.
bool ArrowToggle(bool& expanded);

void ComponentDragSource(BaseComponent* pComponent);
bool MaterialDropTarget(MaterialEntry& entry);
bool PrefabDropTarget(std::string& path);
bool PathDropTarget(std::wstring& path, const char* payloadType);

// Offering side of the payloads, for the editor windows' lists; call while
// a drag source is open.
void SetPathPayload(const char* payloadType, const std::wstring& path);
void SetMaterialPayload(const MaterialEntry& entry);
void SetGameObjectPayload(GameObject* pObject);

// Read-only text, "Reset" and a drop target over both. True when "Reset" was
// pressed (acceptedType left empty) or a pointer payload of one of the types
// was delivered (value and acceptedType set).
bool DropField(const std::string& shownText, const std::string& label, void*& value,
               std::initializer_list<const char*> payloadTypes, std::string& acceptedType);

// Framed header open by default, showing label, identified by id.
bool CollapsingHeader(const std::string& label, const std::string& id);

// Prefab references: Load(narrow path) and GetPath().
template <typename PrefabRef>
bool PrefabField(PrefabRef& reference, const std::string& label)
{
    ImGui::BeginGroup();
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.5f);
    ReadOnlyText(reference.GetPath(), "##path"); // no visible label
    ImGui::PopItemWidth();
    ImGui::SameLine();
    if (ImGui::Button("Reset"))
        reference.Load("");
    ImGui::EndGroup();
    std::string dropped;
    if (PrefabDropTarget(dropped))
    {
        reference.Load(dropped);
        return true;
    }
    ImGui::SameLine();
    ImGui::TextUnformatted(label.c_str());
    return false;
}
}

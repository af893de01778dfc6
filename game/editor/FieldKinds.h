#pragma once
#include "engine/graphics/ParticleSettings.h"
#include "engine/scene/BaseComponent.h"
#include "game/editor/EditorGui.h"
#include "game/editor/ParticleSettingsMembers.h"
#include "game/editor/PointerReferenceField.h"
#include "game/json/JsonHelpers.h"
#include "game/references/GenericPointerRef.h"
#include "platform/math/XMath.h"

#include <cstdint>
#include <imgui.h>
#include <string>
#include <string_view>

// How an inspector field shows on the panel besides its label. Every
// number is ImGui's own default unless a table says otherwise.
enum class FieldWidget : std::uint8_t
{
    Default,      // the kind's drag field, checkbox or text box
    ReadOnly,     // a text box that shows the value only
    Tag,          // an unsigned tag as the object-tag combo
    Groups,       // an unsigned mask as the collision-group field
    ColorNoAlpha, // three floats as a colour editor without alpha
};

struct FieldLook
{
    float Speed = 1.0f;
    float Min = 0.0f;
    float Max = 0.0f;
    const char* Format = nullptr; // null: the widget's default ("%.3f", "%d")
    FieldWidget Widget = FieldWidget::Default;
    unsigned int Reset = 0;      // a group field's reset value
    const char* Drops = nullptr; // a path box also takes this payload type
    float Indent = 0.0f;
};

// What one JSON member and its panel widget do for each kind of value: the
// JSON helpers' read rules (an absent member leaves the value, a wrong type
// warns and counts as absent) and the widget the panels have always used.
// Read gets the member found already (null: absent) and the object it is
// in; it returns true when the file changed the value. Draw returns true
// when the user did.
template <typename V>
struct FieldKind;

template <>
struct FieldKind<bool>
{
    static bool Read(bool& v, std::string_view key, const rapidjson::Value* m, const BaseComponent*,
                     const rapidjson::Value&)
    {
        return JsonReadBool(v, key, m);
    }
    static void Write(bool v, std::string_view key, rapidjson::Value& o, JsonAllocator& a)
    {
        JsonWriteBool(v, key, o, a);
    }
    static bool Draw(bool& v, const char* label, const FieldLook&, bool*) { return ImGui::Checkbox(label, &v); }
};

template <>
struct FieldKind<int>
{
    static bool Read(int& v, std::string_view key, const rapidjson::Value* m, const BaseComponent*,
                     const rapidjson::Value&)
    {
        return JsonReadInt(v, key, m);
    }
    static void Write(int v, std::string_view key, rapidjson::Value& o, JsonAllocator& a)
    {
        JsonWriteInt(v, key, o, a);
    }
    static bool Draw(int& v, const char* label, const FieldLook& look, bool*)
    {
        return ImGui::DragInt(label, &v, look.Speed, static_cast<int>(look.Min), static_cast<int>(look.Max),
                              look.Format ? look.Format : "%d");
    }
};

template <>
struct FieldKind<unsigned int>
{
    static bool Read(unsigned int& v, std::string_view key, const rapidjson::Value* m, const BaseComponent*,
                     const rapidjson::Value&)
    {
        return JsonReadUInt(v, key, m);
    }
    static void Write(unsigned int v, std::string_view key, rapidjson::Value& o, JsonAllocator& a)
    {
        JsonWriteUInt(v, key, o, a);
    }
    static bool Draw(unsigned int& v, const char* label, const FieldLook& look, bool* pExpanded)
    {
        if (look.Widget == FieldWidget::Tag)
        {
            int tag = static_cast<int>(v);
            if (!EditorGui::TagCombo(tag, label))
                return false;
            v = static_cast<unsigned int>(tag);
            return true;
        }
        if (look.Widget == FieldWidget::Groups)
        {
            const unsigned int before = v;
            EditorGui::CollisionGroupField(*pExpanded, v, look.Reset, label);
            return v != before;
        }
        return ImGui::DragScalar(label, ImGuiDataType_U32, &v, look.Speed, nullptr, nullptr, look.Format);
    }
};

template <>
struct FieldKind<float>
{
    static bool Read(float& v, std::string_view key, const rapidjson::Value* m, const BaseComponent*,
                     const rapidjson::Value&)
    {
        return JsonReadFloat(v, key, m);
    }
    static void Write(float v, std::string_view key, rapidjson::Value& o, JsonAllocator& a)
    {
        JsonWriteFloat(v, key, o, a);
    }
    static bool Draw(float& v, const char* label, const FieldLook& look, bool*)
    {
        return ImGui::DragFloat(label, &v, look.Speed, look.Min, look.Max, look.Format ? look.Format : "%.3f");
    }
};

// Two, three or four floats, drawn as one drag field (three of them, also
// as a colour editor without alpha).
template <typename V, int N>
struct FloatVectorKind
{
    static bool Read(V& v, std::string_view key, const rapidjson::Value* m, const BaseComponent*,
                     const rapidjson::Value&)
    {
        return JsonReadVector<V, N>(v, key, m);
    }
    static void Write(const V& v, std::string_view key, rapidjson::Value& o, JsonAllocator& a)
    {
        JsonWriteVector<V, N>(v, key, o, a);
    }
    static bool Draw(V& v, const char* label, const FieldLook& look, bool*)
    {
        const char* format = look.Format ? look.Format : "%.3f";
        if constexpr (N == 2)
            return ImGui::DragFloat2(label, &v.x, look.Speed, look.Min, look.Max, format);
        else if constexpr (N == 3)
        {
            if (look.Widget == FieldWidget::ColorNoAlpha)
                return ImGui::ColorEdit3(label, &v.x, ImGuiColorEditFlags_NoAlpha);
            return ImGui::DragFloat3(label, &v.x, look.Speed, look.Min, look.Max, format);
        }
        else
            return ImGui::DragFloat4(label, &v.x, look.Speed, look.Min, look.Max, format);
    }
};

template <>
struct FieldKind<XMFLOAT2> : FloatVectorKind<XMFLOAT2, 2>
{
};
template <>
struct FieldKind<XMFLOAT3> : FloatVectorKind<XMFLOAT3, 3>
{
};
template <>
struct FieldKind<XMFLOAT4> : FloatVectorKind<XMFLOAT4, 4>
{
};

template <>
struct FieldKind<std::wstring>
{
    static bool Read(std::wstring& v, std::string_view key, const rapidjson::Value* m, const BaseComponent*,
                     const rapidjson::Value&)
    {
        return JsonReadWideString(v, key, m);
    }
    static void Write(const std::wstring& v, std::string_view key, rapidjson::Value& o, JsonAllocator& a)
    {
        JsonWriteWideString(v, key, o, a);
    }
    static bool Draw(std::wstring& v, const char* label, const FieldLook& look, bool*)
    {
        bool changed = EditorGui::InputWideString(v, label, look.Widget == FieldWidget::ReadOnly);
        if (look.Drops && EditorGui::PathDropTarget(v, look.Drops))
            changed = true;
        return changed;
    }
};

template <>
struct FieldKind<ParticleSettings>
{
    static bool Read(ParticleSettings& v, std::string_view key, const rapidjson::Value* m, const BaseComponent*,
                     const rapidjson::Value& o)
    {
        return m && JsonReadParticleSettings(v, key, o);
    }
    static void Write(const ParticleSettings& v, std::string_view key, rapidjson::Value& o, JsonAllocator& a)
    {
        JsonWriteParticleSettings(v, key, o, a);
    }
    // The block draws its own heading.
    static bool Draw(ParticleSettings& v, const char*, const FieldLook&, bool*)
    {
        return EditorGui::ParticleSettingsFields(v);
    }
};

// A reference is queued with its holder, so the drain skips it when the
// holder is destroyed first; it is written as its target's id.
template <typename X>
struct FieldKind<PointerReference<X>>
{
    static bool Read(PointerReference<X>& v, std::string_view key, const rapidjson::Value* m,
                     const BaseComponent* pHolder, const rapidjson::Value& o)
    {
        GenericPointerRef::Deserialize(v, key, m, pHolder);
        return false;
    }
    static void Write(const PointerReference<X>& v, std::string_view key, rapidjson::Value& o, JsonAllocator& a)
    {
        GenericPointerRef::Serialize(v, key, o, a);
    }
    static bool Draw(PointerReference<X>& v, const char* label, const FieldLook&, bool*)
    {
        return PointerReference<X>::DrawField(&v, label);
    }
};

// A prefab field: its path alone. An absent member empties the reference.
template <typename V>
requires requires(V v, const std::string& path)
{
    v.Load(path);
    v.GetPath();
}
struct FieldKind<V>
{
    static bool Read(V& v, std::string_view key, const rapidjson::Value* m, const BaseComponent*,
                     const rapidjson::Value&)
    {
        std::string path;
        JsonReadString(path, key, m);
        v.Load(path);
        return true;
    }
    static void Write(const V& v, std::string_view key, rapidjson::Value& o, JsonAllocator& a)
    {
        JsonWritePrefab(v, key, o, a);
    }
    static bool Draw(V& v, const char* label, const FieldLook&, bool*) { return EditorGui::PrefabField(v, label); }
};

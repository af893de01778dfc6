#pragma once
#include "game/editor/FieldBinding.h"
#include "game/editor/FieldKinds.h"
#include "game/editor/TexturePathMember.h"

#include <functional>
#include <string_view>
#include <type_traits>

// One member of an inspector's field table: its JSON key, its panel label
// and look, and how it is read, written and drawn. Made by Of (a place, or
// a getter and a setter) and refined by the builders below; the table's
// functions run the rows in order (FieldTable.h).
template <typename T>
struct EditorField
{
    using Inspector = TargetEditor<T>;

    // String literals: the key's length is taken once, not at every read.
    std::string_view Key;
    const char* Label = nullptr;
    FieldLook Look;
    // The row's member found already (null: absent), and the object it is in.
    bool (*Read)(const EditorField&, Inspector&, const rapidjson::Value*, const rapidjson::Value&) = nullptr;
    void (*Write)(const EditorField&, Inspector&, rapidjson::Value&, JsonAllocator&) = nullptr;
    bool (*Draw)(const EditorField&, Inspector&) = nullptr;
    void (*AfterRead)(Inspector&) = nullptr; // after the read, whether or not the key was there
    void (*AfterEdit)(Inspector&) = nullptr; // after a panel edit
    bool (*ShownIf)(Inspector&) = nullptr;   // drawn only while it is true
    bool* (*Expanded)(Inspector&) = nullptr; // a group field's open state

    // The member at a place (a data member of the target or the inspector,
    // or a function returning a reference to it), or behind a getter and a
    // setter. Key and label are the same until Labelled says otherwise.
    template <auto... B>
    static constexpr EditorField Of(std::string_view key)
    {
        EditorField field;
        field.Key = key;
        field.Label = key.data();
        field.Read = &ReadAt<fieldbinding::Binding<B...>>;
        field.Write = &WriteAt<fieldbinding::Binding<B...>>;
        field.Draw = &DrawAt<fieldbinding::Binding<B...>>;
        return field;
    }
    // A texture member: the inspector's TexturePathMember at place M keeps
    // the path, read and written as it is; a path that names a texture file
    // is loaded into the target by set, and get gives the panel's preview.
    template <auto M, auto Get, auto Set>
    static constexpr EditorField Texture(std::string_view key)
    {
        EditorField field;
        field.Key = key;
        field.Label = key.data();
        field.Read = &ReadTexture<M, Set>;
        field.Write = &WriteTexture<M>;
        field.Draw = &DrawTexture<M, Get, Set>;
        return field;
    }
    constexpr EditorField Labelled(const char* label) const
    {
        return With([&](EditorField& f) { f.Label = label; });
    }
    constexpr EditorField Limits(float min, float max) const
    {
        return With(
            [&](EditorField& f)
            {
                f.Look.Min = min;
                f.Look.Max = max;
            });
    }
    constexpr EditorField ReadOnly() const
    {
        return With([](EditorField& f) { f.Look.Widget = FieldWidget::ReadOnly; });
    }
    constexpr EditorField Drops(const char* payload) const
    {
        return With([&](EditorField& f) { f.Look.Drops = payload; });
    }
    constexpr EditorField Tag() const
    {
        return With([](EditorField& f) { f.Look.Widget = FieldWidget::Tag; });
    }
    constexpr EditorField NoAlpha() const
    {
        return With([](EditorField& f) { f.Look.Widget = FieldWidget::ColorNoAlpha; });
    }
    constexpr EditorField Indented(float indent) const
    {
        return With([&](EditorField& f) { f.Look.Indent = indent; });
    }
    // The collision-group field, its open state at place E.
    template <auto E>
    constexpr EditorField Groups(unsigned int reset) const
    {
        return With(
            [&](EditorField& f)
            {
                f.Look.Widget = FieldWidget::Groups;
                f.Look.Reset = reset;
                f.Expanded = &fieldbinding::Place<E>::template Address<T>;
            });
    }
    template <auto F>
    constexpr EditorField Then() const
    {
        return With([](EditorField& f) { f.AfterRead = &fieldbinding::Call<F, T>; });
    }
    template <auto F>
    constexpr EditorField Changed() const
    {
        return With([](EditorField& f) { f.AfterEdit = &fieldbinding::Call<F, T>; });
    }
    template <auto F>
    constexpr EditorField ShownWhile() const
    {
        return With([](EditorField& f) { f.ShownIf = &fieldbinding::Call<F, T, bool>; });
    }
    // Written from another place or getter than the one read.
    template <auto... B>
    constexpr EditorField WrittenFrom() const
    {
        return With([](EditorField& f) { f.Write = &WriteAt<fieldbinding::Binding<B...>>; });
    }
    // Edited on the panel through another place, or getter and setter.
    template <auto... B>
    constexpr EditorField DrawnOn() const
    {
        return With([](EditorField& f) { f.Draw = &DrawAt<fieldbinding::Binding<B...>>; });
    }
    // Read by read(const EditorField&, const rapidjson::Value* member) of
    // the inspector instead, for a rule no field kind has.
    template <auto R>
    constexpr EditorField ReadWith() const
    {
        return With([](EditorField& f) { f.Read = &CustomRead<R>; });
    }
    // Drawn by draw(const EditorField&) of the inspector instead, returning
    // whether it changed anything.
    template <auto D>
    constexpr EditorField DrawWith() const
    {
        return With([](EditorField& f) { f.Draw = &Custom<D, bool>; });
    }

private:
    template <typename F>
    constexpr EditorField With(F change) const
    {
        EditorField field = *this;
        change(field);
        return field;
    }

    static const BaseComponent* Holder(Inspector& inspector)
    {
        if constexpr (std::is_base_of_v<BaseComponent, T>)
            return inspector.GetTarget();
        else
            return nullptr;
    }

    template <typename B>
    static bool ReadAt(const EditorField& field, Inspector& inspector, const rapidjson::Value* pMember,
                       const rapidjson::Value& object)
    {
        using V = typename B::Value;
        if constexpr (B::IsInPlace)
        {
            V* pValue = B::Address(inspector);
            return pValue && FieldKind<V>::Read(*pValue, field.Key, pMember, Holder(inspector), object);
        }
        else
        {
            V value{};
            if (!B::Get(inspector, value) || !FieldKind<V>::Read(value, field.Key, pMember, Holder(inspector), object))
                return false;
            B::Set(inspector, value);
            return true;
        }
    }

    template <typename B>
    static void WriteAt(const EditorField& field, Inspector& inspector, rapidjson::Value& object,
                        JsonAllocator& allocator)
    {
        using V = typename B::Value;
        if constexpr (B::IsInPlace)
        {
            if (const V* pValue = B::Address(inspector))
                FieldKind<V>::Write(*pValue, field.Key, object, allocator);
        }
        else
        {
            V value{};
            if (B::Get(inspector, value))
                FieldKind<V>::Write(value, field.Key, object, allocator);
        }
    }

    template <typename B>
    static bool DrawAt(const EditorField& field, Inspector& inspector)
    {
        using V = typename B::Value;
        bool* pExpanded = field.Expanded ? field.Expanded(inspector) : nullptr;
        if (field.Expanded && !pExpanded)
            return false;
        if constexpr (B::IsInPlace)
        {
            V* pValue = B::Address(inspector);
            return pValue && FieldKind<V>::Draw(*pValue, field.Label, field.Look, pExpanded);
        }
        else
        {
            V value{};
            if (!B::Get(inspector, value) || !FieldKind<V>::Draw(value, field.Label, field.Look, pExpanded))
                return false;
            B::Set(inspector, value);
            return true;
        }
    }

    template <auto M, auto Set>
    static bool ReadTexture(const EditorField& field, Inspector& inspector, const rapidjson::Value* pValue,
                            const rapidjson::Value&)
    {
        TexturePathMember* pMember = fieldbinding::Place<M>::Address(inspector);
        if (!pMember || !pMember->Read(field.Key, pValue, inspector.GetName()))
            return false;
        if (T* pTarget = inspector.GetTarget())
            std::invoke(Set, *pTarget, pMember->GetPath());
        return true;
    }

    template <auto M>
    static void WriteTexture(const EditorField& field, Inspector& inspector, rapidjson::Value& object,
                             JsonAllocator& allocator)
    {
        if (const TexturePathMember* pMember = fieldbinding::Place<M>::Address(inspector))
            pMember->Write(field.Key, object, allocator);
    }

    template <auto M, auto Get, auto Set>
    static bool DrawTexture(const EditorField& field, Inspector& inspector)
    {
        TexturePathMember* pMember = fieldbinding::Place<M>::Address(inspector);
        T* pTarget = inspector.GetTarget();
        if (!pMember || !pTarget || !pMember->Draw(field.Label, std::invoke(Get, *pTarget)))
            return false;
        std::invoke(Set, *pTarget, pMember->GetPath());
        return true;
    }

    template <auto F>
    static bool CustomRead(const EditorField& field, Inspector& inspector, const rapidjson::Value* pMember,
                           const rapidjson::Value&)
    {
        return Custom<F, bool>(field, inspector, pMember);
    }

    template <auto F, typename R, typename... A>
    static R Custom(const EditorField& field, Inspector& inspector, A... more)
    {
        using Class = typename fieldbinding::OwnerOf<F>::Class;
        Class* pObject = fieldbinding::Object<Class>(inspector);
        return pObject ? std::invoke(F, *pObject, field, more...) : R{};
    }
};

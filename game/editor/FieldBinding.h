#pragma once
#include <functional>
#include <type_traits>
#include <utility>

class Editor;
template <typename T>
class TargetEditor;

// Where an inspector field lives, for the rows of a field table
// (EditorField.h): the inspector's own member or its target's, in place or
// behind a getter and a setter; and the hooks the rows call.
namespace fieldbinding
{
// The class a member pointer belongs to; for a free function, the class of
// its first parameter.
template <typename F>
struct OwnerOfType;
template <typename R, typename C>
struct OwnerOfType<R C::*>
{
    using Class = C;
};
template <typename R, typename A, typename... More>
struct OwnerOfType<R (*)(A, More...)>
{
    using Class = std::remove_cvref_t<A>;
};
template <auto F>
struct OwnerOf
{
    using Class = typename OwnerOfType<decltype(F)>::Class;
};

// The inspector itself when the member is the inspector's, else the target
// (null while the inspector has none).
template <typename C, typename T>
C* Object(TargetEditor<T>& inspector)
{
    if constexpr (std::is_base_of_v<Editor, C>)
        return &static_cast<C&>(inspector);
    else
        return inspector.GetTarget();
}

// One place the field lives in: a data member (of the target or of the
// inspector), or a function that returns a reference to it.
template <auto P>
struct Place
{
    using Class = typename OwnerOf<P>::Class;
    static constexpr bool IsData = std::is_member_object_pointer_v<decltype(P)>;
    template <typename C>
    static decltype(auto) At(C& object)
    {
        if constexpr (IsData)
            return (object.*P);
        else
            return std::invoke(P, object);
    }
    using Value = std::remove_cvref_t<decltype(At(std::declval<Class&>()))>;
    // Writable in place: a data member, or a function returning a non-const
    // reference. Anything else (a getter) is read only.
    static constexpr bool IsInPlace =
        IsData || (std::is_lvalue_reference_v<decltype(At(std::declval<Class&>()))> &&
                   !std::is_const_v<std::remove_reference_t<decltype(At(std::declval<Class&>()))>>);

    template <typename T>
    static Value* Address(TargetEditor<T>& inspector)
    {
        Class* pObject = Object<Class>(inspector);
        return pObject ? &At(*pObject) : nullptr;
    }
    template <typename T>
    static bool Get(TargetEditor<T>& inspector, Value& value)
    {
        Class* pObject = Object<Class>(inspector);
        if (pObject)
            value = At(*pObject);
        return pObject != nullptr;
    }
};

// A getter and a setter, each of the target or of the inspector.
template <auto G, auto S>
struct Accessor
{
    using Getter = Place<G>;
    using Value = typename Getter::Value;
    static constexpr bool IsInPlace = false;

    template <typename T>
    static Value* Address(TargetEditor<T>&)
    {
        return nullptr;
    }
    template <typename T>
    static bool Get(TargetEditor<T>& inspector, Value& value)
    {
        return Getter::Get(inspector, value);
    }
    template <typename T>
    static void Set(TargetEditor<T>& inspector, const Value& value)
    {
        using Class = typename OwnerOf<S>::Class;
        if (Class* pObject = Object<Class>(inspector))
            std::invoke(S, *pObject, value);
    }
};

template <auto... B>
struct Pick;
template <auto P>
struct Pick<P>
{
    using Type = Place<P>;
};
template <auto G, auto S>
struct Pick<G, S>
{
    using Type = Accessor<G, S>;
};
template <auto... B>
using Binding = typename Pick<B...>::Type;

// A hook: a function of the inspector (or the target) taking nothing more.
template <auto F, typename T, typename R = void>
R Call(TargetEditor<T>& inspector)
{
    using Class = typename OwnerOf<F>::Class;
    Class* pObject = Object<Class>(inspector);
    if constexpr (std::is_void_v<R>)
    {
        if (pObject)
            std::invoke(F, *pObject);
    }
    else
        return pObject ? static_cast<R>(std::invoke(F, *pObject)) : R{};
}
}

#pragma once
#include "game/registry/ComponentRegistry.h"
#include "game/registry/EditorRegistry.h"
#include "game/registry/MaterialRegistry.h"
#include "game/registry/PostEffectRegistry.h"

#include <string>

// Helpers for the registration lists: one call registers a type with its
// creator and its inspector, so no type can be registered without one.
// Include the complete target, base and inspector types before using them.
namespace TypeRegistration
{
// Converts back through the base the registry made the void* from, then down.
template <typename TTarget, typename TBase, typename TEditor>
Editor* CreateEditor(void*& target, const std::string& name)
{
    TTarget* pTarget = dynamic_cast<TTarget*>(static_cast<TBase*>(target));
    return pTarget ? new TEditor(name, pTarget) : nullptr;
}

template <typename T, typename TBase>
TBase* CreateDefault()
{
    return new T();
}

template <typename TComponent, typename TEditor>
void Component(const std::string& key, ComponentCreator creator = &CreateDefault<TComponent, BaseComponent>)
{
    ComponentRegistry::Register(key, creator);
    ComponentRegistry::RegisterType(key, typeid(TComponent));
    EditorRegistry::Register(key, EditorTarget::Component, &CreateEditor<TComponent, BaseComponent, TEditor>);
}

template <typename TMaterial, typename TEditor>
void MaterialType(const std::string& key, MaterialCreator creator = &CreateDefault<TMaterial, Material>)
{
    MaterialRegistry::Register(key, creator);
    EditorRegistry::Register(key, EditorTarget::Material, &CreateEditor<TMaterial, Material, TEditor>);
}

template <typename TEffect, typename TEditor>
void PostEffect(const std::string& key, PostEffectCreator creator = &CreateDefault<TEffect, IPostProcessingMaterial>)
{
    PostEffectRegistry::Register(key, creator);
    EditorRegistry::Register(key, EditorTarget::PostEffect, &CreateEditor<TEffect, IPostProcessingMaterial, TEditor>);
}
}

#pragma once
#include <string>
#include <vector>

class BaseComponent;
class Editor;
class IPostProcessingMaterial;
class Material;

// What an inspector key inspects. A creator is only ever handed a target of
// its own kind, converted to void* from that kind's base pointer, so it can
// convert back through the same base before casting down.
enum class EditorTarget
{
    Component,
    Material,
    PostEffect,
};

// Builds the inspector of target (a void* made from the kind's base pointer)
// named name; null when the target is not of the inspector's type.
using EditorCreator = Editor* (*)(void*& target, const std::string& name);

// Type keys to inspector creators: every component, material and post-effect
// key has one. The inspector's name is its key.
class EditorRegistry final
{
public:
    // Exact, case-sensitive, then key + "Component"; an unknown key (or one
    // of another kind) warns and gives null. A null target gives null.
    static Editor* CreateEditor(const std::string& key, BaseComponent* pTarget);
    static Editor* CreateEditor(const std::string& key, Material* pTarget);
    static Editor* CreateEditor(const std::string& key, IPostProcessingMaterial* pTarget);

    static bool Contains(const std::string& key, EditorTarget kind);
    static std::vector<std::string> Keys(EditorTarget kind);
    // The creator registered under key (to tell shared inspector classes).
    static EditorCreator FindCreator(const std::string& key);

    static void Register(const std::string& key, EditorTarget kind, EditorCreator creator);
};

#include "game/registry/EditorWindowRegistry.h"

#include "game/editor/FontEditorWindow.h"
#include "game/editor/MaterialEditorWindow.h"
#include "game/editor/ModelEditorWindow.h"
#include "game/editor/PrefabEditorWindow.h"
#include "game/editor/SpriteEditorWindow.h"
#include "game/registry/RegistryMap.h"

namespace
{
template <typename Window>
EditorWindow* MakeWindow(FileScene* pOwner)
{
    return new Window(pOwner);
}

RegistryMap<EditorWindowCreator>& Map()
{
    // The asset windows of the editor; an editing host may add its own.
    static RegistryMap<EditorWindowCreator> map = [] {
        RegistryMap<EditorWindowCreator> windows;
        windows.Add("Font", &MakeWindow<FontEditorWindow>);
        windows.Add("Material", &MakeWindow<MaterialEditorWindow>);
        windows.Add("Model", &MakeWindow<ModelEditorWindow>);
        windows.Add("Prefab", &MakeWindow<PrefabEditorWindow>);
        windows.Add("Sprite", &MakeWindow<SpriteEditorWindow>);
        return windows;
    }();
    return map;
}
}

void EditorWindowRegistry::Register(const std::string& key, EditorWindowCreator creator) { Map().Add(key, creator); }

EditorWindow* EditorWindowRegistry::Create(const std::string& key, FileScene* pOwner)
{
    EnsureTypesRegistered();
    const EditorWindowCreator* pCreator = Map().Find(key);
    return pCreator ? (*pCreator)(pOwner) : nullptr;
}

std::vector<std::string> EditorWindowRegistry::Keys()
{
    EnsureTypesRegistered();
    return Map().Keys();
}

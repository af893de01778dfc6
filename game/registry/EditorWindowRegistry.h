#pragma once
#include <string>
#include <vector>

class EditorWindow;
class FileScene;

using EditorWindowCreator = EditorWindow* (*)(FileScene* pOwner);

// The asset windows an editing host may open; filled, never needed by the
// game itself.
class EditorWindowRegistry final
{
public:
    // Null for an unknown key.
    static EditorWindow* Create(const std::string& key, FileScene* pOwner);
    static std::vector<std::string> Keys();

    static void Register(const std::string& key, EditorWindowCreator creator);
};

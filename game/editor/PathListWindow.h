#pragma once
#include "game/editor/EditorWindow.h"

#include <string>
#include <string_view>
#include <vector>

// A window keeping a list of asset paths of one kind in its config file,
// every path under the window's JSON key; each row offers its path as a
// drag-and-drop payload. Only paths that pass the window's check get in.
class PathListWindow : public EditorWindow
{
public:
    PathListWindow(FileScene* pOwner, const std::string& name, std::string jsonKey, std::wstring defaultFolder);

    // The config document: every member's string value, whatever its key.
    void Deserialize(const rapidjson::Value& document) override;
    void Serialize(rapidjson::Value& object, JsonAllocator& allocator) override;

    virtual bool Accepts(std::wstring_view path) const = 0;
    // Appended when the check holds; false (nothing added) otherwise.
    bool AddPath(const std::wstring& path);

    const std::vector<std::wstring>& GetPaths() const { return m_Paths; }
    const std::wstring& GetNewPath() const { return m_NewPath; }
    void SetNewPath(const std::wstring& path) { m_NewPath = path; }
    const std::wstring& GetDefaultFolder() const { return m_DefaultFolder; }
    const std::string& GetJsonKey() const { return m_JsonKey; }

protected:
    // The rows with Delete/Up/Down, the new-path box and the add button
    // ("New " + label, "Add " + label); with dropOnAdd the add button also
    // takes a dropped path of the payload type.
    void DrawPathRows(const std::string& label, const char* payloadType, bool dropOnAdd);

    std::vector<std::wstring> m_Paths;
    std::wstring m_DefaultFolder;
    std::wstring m_NewPath;
    std::string m_JsonKey;
};

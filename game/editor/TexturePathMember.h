#pragma once
#include "game/json/RapidJson.h"

#include <imgui.h>
#include <string>
#include <string_view>

class TextureData;

// One texture member of a material inspector: the edit text of its path
// field and the accepted path, which is what is written back. Reading takes
// the file's path as both, whether or not it names a texture.
class TexturePathMember
{
public:
    static constexpr const wchar_t* DefaultEditText = L"Resources/Textures/";

    // True when the member's path (read from pMember, or kept when it is
    // null: the key is absent) names an existing texture file: the caller
    // then loads it. A path read that names none (missing, a folder, an
    // extension not taken) is said once per load, naming the material
    // (owner: the inspector's name, when no scene entry is being read).
    bool Read(std::string_view key, const rapidjson::Value* pMember, const std::string& owner);
    void Write(std::string_view key, rapidjson::Value& object, JsonAllocator& allocator) const;
    // The path field with its preview; true when a new texture path was
    // accepted.
    bool Draw(const std::string& label, const TextureData* pTexture);

    const std::wstring& GetEditText() const { return m_EditText; }
    const std::wstring& GetPath() const { return m_Path; }

    // The preview image of a texture: its GL name, as an OpenGL editing
    // host's ImGui renderer expects.
    static ImTextureID PreviewOf(const TextureData* pTexture);

private:
    void ReportUnusable(std::string_view key, const std::string& owner) const;

    std::wstring m_EditText = DefaultEditText;
    std::wstring m_Path;
    bool m_IsExpanded = false;
};

/*
 * Keeps one material texture's path as edit text and accepted path. Reading takes both from the
 * file and reports a named path that is no texture; writing stores the accepted path; drawing
 * hands both to the GUI path field with a preview of the loaded texture.
 */
#include "game/editor/TexturePathMember.h"

#include "engine/content/TextureData.h"
#include "engine/core/FileReport.h"
#include "engine/core/Logger.h"
#include "game/editor/EditorGui.h"
#include "game/json/AssetPaths.h"
#include "game/json/JsonHelpers.h"
#include "game/scene/FileScene.h"
#include "game/scene/MaterialEntry.h"
#include "game/scene/MaterialEntryReader.h"
#include "platform/gpu/GpuImGuiTexture.h"
#include "platform/strings/WideString.h"

bool TexturePathMember::Read(std::string_view key, const rapidjson::Value* pMember, const std::string& owner)
{
    const bool named = JsonReadWideString(m_EditText, key, pMember);
    // Copied even when the key is absent or no string: the path then takes whatever edit text was
    // there, DefaultEditText on a fresh member.
    m_Path = m_EditText;
    if (IsTextureFile(m_Path))
        return true;
    // An empty path, or the folder an entry without the key is written
    // with, names no texture: nothing to say.
    if (named && !m_Path.empty() && m_Path != DefaultEditText)
        ReportUnusable(key, owner);
    return false;
}

void TexturePathMember::ReportUnusable(std::string_view key, const std::string& owner) const
{
    std::wstring who;
    // A material entry being read names the culprit by name, id and type; otherwise the owner
    // string does.
    if (const MaterialEntry* pEntry = MaterialEntryBeingRead())
        who = L"Material \"" + WidenBytes(pEntry->Name) + L"\" (id " + std::to_wstring(pEntry->Id) + L", " +
              WidenBytes(pEntry->Type) + L")";
    else
        who = WidenBytes(owner);
    if (const FileScene* pScene = FileScene::GetCurrent(); pScene && !pScene->GetScenePath().empty())
        who += L" of " + WidenBytes(pScene->GetScenePath());
    // Once per load, however many materials name the path.
    const FileReport report("material texture", m_Path);
    Logger::LogWarning(L"TexturePathMember> " + who + L": \"" + WidenBytes(key) + L"\" " + m_Path + L" " +
                       TextureFileProblem(m_Path) + L": drawn without this texture (the path is kept)");
}

void TexturePathMember::Write(std::string_view key, rapidjson::Value& object, JsonAllocator& allocator) const
{
    // The accepted path is written, not the edit text still being typed.
    JsonWriteWideString(m_Path, key, object, allocator);
}

bool TexturePathMember::Draw(const std::string& label, const TextureData* pTexture)
{
    return EditorGui::TexturePathField(m_EditText, m_Path, label, m_IsExpanded, PreviewOf(pTexture));
}

ImTextureID TexturePathMember::PreviewOf(const TextureData* pTexture)
{
    return static_cast<ImTextureID>(GpuImGuiTextureId(pTexture ? pTexture->GetShaderResourceView() : nullptr));
}

#include "game/editor/TexturePathMember.h"

#include "engine/content/TextureData.h"
#include "game/editor/EditorGui.h"
#include "game/json/AssetPaths.h"
#include "game/json/JsonHelpers.h"
#include "platform/gpu/GpuImGuiTexture.h"

bool TexturePathMember::Read(std::string_view key, const rapidjson::Value* pMember)
{
    JsonReadWideString(m_EditText, key, pMember);
    m_Path = m_EditText;
    return IsTextureFile(m_Path);
}

void TexturePathMember::Write(std::string_view key, rapidjson::Value& object, JsonAllocator& allocator) const
{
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

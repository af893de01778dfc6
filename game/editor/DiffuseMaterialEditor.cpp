#include "game/editor/DiffuseMaterialEditor.h"

#include "engine/content/TextureData.h"
#include "engine/graphics/DiffuseMaterial.h"
#include "game/json/AssetPaths.h"
#include "game/json/JsonHelpers.h"
#include "platform/gpu/GpuShaderResourceView.h"

#include <cstdint>

namespace
{
// The preview image is named by its GL texture, as an OpenGL editing host's
// ImGui renderer expects.
ImTextureID PreviewOf(const TextureData* pTexture)
{
    const GpuShaderResourceView* pView = pTexture ? pTexture->GetShaderResourceView() : nullptr;
    return pView ? reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(pView->GLTexture())) : nullptr;
}
}

DiffuseMaterialEditor::DiffuseMaterialEditor(const std::string& name, DiffuseMaterial* pTarget)
    : MaterialEditor<DiffuseMaterial>(name, pTarget)
{
}

void DiffuseMaterialEditor::Deserialize(const rapidjson::Value& value)
{
    JsonReadWideString(m_EditPath, "DiffuseMap", value);
    m_LoadedPath = m_EditPath;
    if (m_pTarget && IsTextureFile(m_LoadedPath))
        m_pTarget->SetDiffuseTexture(m_LoadedPath);
}

void DiffuseMaterialEditor::Serialize(rapidjson::Value& object, JsonAllocator& allocator)
{
    JsonWriteWideString(m_LoadedPath, "DiffuseMap", object, allocator);
}

void DiffuseMaterialEditor::DrawContents()
{
    if (!m_pTarget)
        return;
    if (EditorGui::TexturePathField(m_EditPath, m_LoadedPath, "Diffuse Map", m_IsTextureExpanded,
                                    PreviewOf(m_pTarget->GetDiffuseTexture())))
        m_pTarget->SetDiffuseTexture(m_LoadedPath);
}

#include "gameplay/materials/NeonPropMaterialEditor.h"

#include "game/json/JsonHelpers.h"

#include <imgui.h>

namespace
{
struct TextureMember
{
    const char* Key;
    const char* Label;
    NeonPropMaterial::TextureSlot Slot;
};
// File and panel order.
constexpr TextureMember TextureMembers[NeonPropMaterial::TextureSlotCount] = {
    {"DiffuseMap", "Diffuse Map", NeonPropMaterial::DiffuseTexture},
    {"DiffuseMask", "Diffuse Mask", NeonPropMaterial::DiffuseMask},
    {"NormalMap", "Normal Map", NeonPropMaterial::NormalMap},
    {"ORMMap", "Occlusion Roughness Metal Map", NeonPropMaterial::OcclusionRoughMetal},
    {"EnvMap", "Environment Map", NeonPropMaterial::CubeEnvironment},
};
constexpr const char* NeonKeys[3] = {"neonColor1", "neonColor2", "neonColor3"};
constexpr const char* NeonLabels[3] = {"Neon Color 1", "Neon Color 2", "Neon Color 3"};
}

NeonPropMaterialEditor::NeonPropMaterialEditor(const std::string& name, NeonPropMaterial* pTarget)
    : MaterialEditor<NeonPropMaterial>(name, pTarget)
{
}

XMFLOAT3* NeonPropMaterialEditor::NeonColor(int index) const
{
    XMFLOAT3* colors[3] = {&m_pTarget->NeonColor1, &m_pTarget->NeonColor2, &m_pTarget->NeonColor3};
    return colors[index];
}

void NeonPropMaterialEditor::Deserialize(const rapidjson::Value& value)
{
    if (!m_pTarget)
        return;
    for (int i = 0; i < NeonPropMaterial::TextureSlotCount; ++i)
        if (m_Textures[i].Read(TextureMembers[i].Key, value))
            m_pTarget->SetTexture(TextureMembers[i].Slot, m_Textures[i].GetPath());
    for (int i = 0; i < 3; ++i)
        JsonReadFloat3(*NeonColor(i), NeonKeys[i], value);
}

void NeonPropMaterialEditor::Serialize(rapidjson::Value& object, JsonAllocator& allocator)
{
    if (!m_pTarget)
        return;
    for (int i = 0; i < NeonPropMaterial::TextureSlotCount; ++i)
        m_Textures[i].Write(TextureMembers[i].Key, object, allocator);
    for (int i = 0; i < 3; ++i)
        JsonWriteFloat3(*NeonColor(i), NeonKeys[i], object, allocator);
}

void NeonPropMaterialEditor::DrawContents()
{
    if (!m_pTarget)
        return;
    for (int i = 0; i < NeonPropMaterial::TextureSlotCount; ++i)
        if (m_Textures[i].Draw(TextureMembers[i].Label, m_pTarget->GetTexture(TextureMembers[i].Slot)))
            m_pTarget->SetTexture(TextureMembers[i].Slot, m_Textures[i].GetPath());
    for (int i = 0; i < 3; ++i)
        ImGui::ColorEdit3(NeonLabels[i], &NeonColor(i)->x, ImGuiColorEditFlags_NoAlpha);
}

#include "gameplay/materials/JumpBoxMaterialEditor.h"

#include "game/json/JsonHelpers.h"

#include <imgui.h>

JumpBoxMaterialEditor::JumpBoxMaterialEditor(const std::string& name, JumpBoxMaterial* pTarget)
    : MaterialEditor<JumpBoxMaterial>(name, pTarget)
{
}

void JumpBoxMaterialEditor::Deserialize(const rapidjson::Value& value)
{
    if (!m_pTarget)
        return;
    if (m_Texture.Read("Texture", value))
        m_pTarget->SetTexture(m_Texture.GetPath());
    JsonReadFloat4(m_pTarget->Color, "Color", value);
}

void JumpBoxMaterialEditor::Serialize(rapidjson::Value& object, JsonAllocator& allocator)
{
    if (!m_pTarget)
        return;
    m_Texture.Write("Texture", object, allocator);
    JsonWriteFloat4(m_pTarget->Color, "Color", object, allocator);
}

void JumpBoxMaterialEditor::DrawContents()
{
    if (!m_pTarget)
        return;
    if (m_Texture.Draw("Texture", m_pTarget->GetTexture()))
        m_pTarget->SetTexture(m_Texture.GetPath());
    ImGui::DragFloat4("Color", &m_pTarget->Color.x, 1.0f);
}

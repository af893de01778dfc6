#include "gameplay/materials/LaserMaterialEditor.h"

#include "game/json/JsonHelpers.h"

#include <imgui.h>

LaserMaterialEditor::LaserMaterialEditor(const std::string& name, LaserMaterial* pTarget)
    : MaterialEditor<LaserMaterial>(name, pTarget)
{
}

void LaserMaterialEditor::Deserialize(const rapidjson::Value& value)
{
    if (!m_pTarget)
        return;
    if (m_Texture.Read("Tex", value))
        m_pTarget->SetTexture(m_Texture.GetPath());
    JsonReadFloat3(m_pTarget->Color, "Color", value);
}

void LaserMaterialEditor::Serialize(rapidjson::Value& object, JsonAllocator& allocator)
{
    if (!m_pTarget)
        return;
    m_Texture.Write("Tex", object, allocator);
    JsonWriteFloat3(m_pTarget->Color, "Color", object, allocator);
}

void LaserMaterialEditor::DrawContents()
{
    if (!m_pTarget)
        return;
    if (m_Texture.Draw("Texture", m_pTarget->GetTexture()))
        m_pTarget->SetTexture(m_Texture.GetPath());
    ImGui::DragFloat3("Color", &m_pTarget->Color.x, 1.0f);
}

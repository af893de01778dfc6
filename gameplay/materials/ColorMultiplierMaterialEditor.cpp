#include "gameplay/materials/ColorMultiplierMaterialEditor.h"

#include "game/json/JsonHelpers.h"

#include <imgui.h>

ColorMultiplierMaterialEditor::ColorMultiplierMaterialEditor(const std::string& name, ColorMultiplierMaterial* pTarget)
    : MaterialEditor<ColorMultiplierMaterial>(name, pTarget)
{
}

void ColorMultiplierMaterialEditor::Deserialize(const rapidjson::Value& value)
{
    if (!m_pTarget)
        return;
    if (m_DiffuseMap.Read("DiffuseMap", value))
        m_pTarget->SetDiffuseTexture(m_DiffuseMap.GetPath());
    if (m_CubeMap.Read("CubeMap", value))
        m_pTarget->SetCubeTexture(m_CubeMap.GetPath());
    JsonReadFloat4(m_pTarget->Color, "Color", value);
    JsonReadBool(m_pTarget->OnUI, "OnUI", value);
    JsonReadBool(m_pTarget->CurveWorld, "CurveWorld", value);
}

void ColorMultiplierMaterialEditor::Serialize(rapidjson::Value& object, JsonAllocator& allocator)
{
    if (!m_pTarget)
        return;
    m_DiffuseMap.Write("DiffuseMap", object, allocator);
    m_CubeMap.Write("CubeMap", object, allocator);
    JsonWriteFloat4(m_pTarget->Color, "Color", object, allocator);
    JsonWriteBool(m_pTarget->OnUI, "OnUI", object, allocator);
    JsonWriteBool(m_pTarget->CurveWorld, "CurveWorld", object, allocator);
}

void ColorMultiplierMaterialEditor::DrawContents()
{
    if (!m_pTarget)
        return;
    if (m_DiffuseMap.Draw("Texture", m_pTarget->GetDiffuseTexture()))
        m_pTarget->SetDiffuseTexture(m_DiffuseMap.GetPath());
    if (m_CubeMap.Draw("Cube Environment", m_pTarget->GetCubeTexture()))
        m_pTarget->SetCubeTexture(m_CubeMap.GetPath());
    ImGui::DragFloat4("Color", &m_pTarget->Color.x, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::Checkbox("Draw On UI", &m_pTarget->OnUI);
    ImGui::Checkbox("Curve World", &m_pTarget->CurveWorld);
}

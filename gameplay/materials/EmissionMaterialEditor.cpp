#include "gameplay/materials/EmissionMaterialEditor.h"

#include "game/json/JsonHelpers.h"

#include <imgui.h>

EmissionMaterialEditor::EmissionMaterialEditor(const std::string& name, EmissionMaterial* pTarget)
    : MaterialEditor<EmissionMaterial>(name, pTarget)
{
}

void EmissionMaterialEditor::Deserialize(const rapidjson::Value& value)
{
    if (!m_pTarget)
        return;
    JsonReadFloat3(m_pTarget->Color, "Color", value);
    JsonReadFloat(m_pTarget->Emission, "Emission", value);
}

void EmissionMaterialEditor::Serialize(rapidjson::Value& object, JsonAllocator& allocator)
{
    if (!m_pTarget)
        return;
    JsonWriteFloat3(m_pTarget->Color, "Color", object, allocator);
    JsonWriteFloat(m_pTarget->Emission, "Emission", object, allocator);
}

void EmissionMaterialEditor::DrawContents()
{
    if (!m_pTarget)
        return;
    ImGui::DragFloat3("Color", &m_pTarget->Color.x, 1.0f);
    ImGui::DragFloat("Emission", &m_pTarget->Emission, 1.0f, 0.0f, 0.0f, "%.3f");
}

#include "game/editor/DiffuseMaterialEditor.h"

#include "engine/graphics/DiffuseMaterial.h"

DiffuseMaterialEditor::DiffuseMaterialEditor(const std::string& name, DiffuseMaterial* pTarget)
    : MaterialEditor<DiffuseMaterial>(name, pTarget)
{
}

void DiffuseMaterialEditor::Deserialize(const rapidjson::Value& value)
{
    if (m_DiffuseMap.Read("DiffuseMap", value) && m_pTarget)
        m_pTarget->SetDiffuseTexture(m_DiffuseMap.GetPath());
}

void DiffuseMaterialEditor::Serialize(rapidjson::Value& object, JsonAllocator& allocator)
{
    m_DiffuseMap.Write("DiffuseMap", object, allocator);
}

void DiffuseMaterialEditor::DrawContents()
{
    if (m_pTarget && m_DiffuseMap.Draw("Diffuse Map", m_pTarget->GetDiffuseTexture()))
        m_pTarget->SetDiffuseTexture(m_DiffuseMap.GetPath());
}

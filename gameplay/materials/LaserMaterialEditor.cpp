/*
 * Same layout as the bounce box inspector, but the texture row is keyed "Tex" and shown as
 * "Texture", and Color is a three-component tint.
 */
#include "gameplay/materials/LaserMaterialEditor.h"

const LaserMaterialEditor::Table LaserMaterialEditor::Fields{{
    Field::Texture<&LaserMaterialEditor::m_Texture, &LaserMaterial::GetTexture, &LaserMaterial::SetTexture>("Tex")
        .Labelled("Texture"),
    Field::Of<&LaserMaterial::Color>("Color"),
}};

LaserMaterialEditor::LaserMaterialEditor(const std::string& name, LaserMaterial* pTarget)
    : MaterialEditor<LaserMaterial>(name, pTarget, Fields)
{
}

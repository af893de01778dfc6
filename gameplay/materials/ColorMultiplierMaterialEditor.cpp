/*
 * Defines the colour multiplier's inspector rows: each texture row ties an editor-held path member
 * to the material's getter and its path-taking setter, while the colour and the two flags bind
 * straight to public members. The first string is each row's key; Labelled sets the text shown
 * instead.
 */
#include "gameplay/materials/ColorMultiplierMaterialEditor.h"

const ColorMultiplierMaterialEditor::Table ColorMultiplierMaterialEditor::Fields{{
    Field::Texture<&ColorMultiplierMaterialEditor::m_DiffuseMap, &ColorMultiplierMaterial::GetDiffuseTexture,
                   &ColorMultiplierMaterial::SetDiffuseTexture>("DiffuseMap")
        .Labelled("Texture"),
    Field::Texture<&ColorMultiplierMaterialEditor::m_CubeMap, &ColorMultiplierMaterial::GetCubeTexture,
                   &ColorMultiplierMaterial::SetCubeTexture>("CubeMap")
        .Labelled("Cube Environment"),
    Field::Of<&ColorMultiplierMaterial::Color>("Color"),
    Field::Of<&ColorMultiplierMaterial::OnUI>("OnUI").Labelled("Draw On UI"),
    Field::Of<&ColorMultiplierMaterial::CurveWorld>("CurveWorld").Labelled("Curve World"),
}};

ColorMultiplierMaterialEditor::ColorMultiplierMaterialEditor(const std::string& name, ColorMultiplierMaterial* pTarget)
    : MaterialEditor<ColorMultiplierMaterial>(name, pTarget, Fields)
{
}

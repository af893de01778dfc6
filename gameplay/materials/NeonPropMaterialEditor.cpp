/*
 * Builds one texture row per slot through TextureField, each with its own key and label, then
 * three colour rows on which NoAlpha suits the three-component neon colours. Keys such as "ORMMap"
 * and "neonColor1" differ from the member names.
 */
#include "gameplay/materials/NeonPropMaterialEditor.h"

const NeonPropMaterialEditor::Table NeonPropMaterialEditor::Fields{{
    TextureField<NeonPropMaterial::DiffuseTexture>("DiffuseMap", "Diffuse Map"),
    TextureField<NeonPropMaterial::DiffuseMask>("DiffuseMask", "Diffuse Mask"),
    TextureField<NeonPropMaterial::NormalMap>("NormalMap", "Normal Map"),
    TextureField<NeonPropMaterial::OcclusionRoughMetal>("ORMMap", "Occlusion Roughness Metal Map"),
    TextureField<NeonPropMaterial::CubeEnvironment>("EnvMap", "Environment Map"),
    Field::Of<&NeonPropMaterial::NeonColor1>("neonColor1").Labelled("Neon Color 1").NoAlpha(),
    Field::Of<&NeonPropMaterial::NeonColor2>("neonColor2").Labelled("Neon Color 2").NoAlpha(),
    Field::Of<&NeonPropMaterial::NeonColor3>("neonColor3").Labelled("Neon Color 3").NoAlpha(),
}};

NeonPropMaterialEditor::NeonPropMaterialEditor(const std::string& name, NeonPropMaterial* pTarget)
    : MaterialEditor<NeonPropMaterial>(name, pTarget, Fields)
{
}

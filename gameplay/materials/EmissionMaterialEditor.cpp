/*
 * Defines the inspector rows for the emission material's colour and glow strength, keyed by their
 * member names, and hands them to the base.
 */
#include "gameplay/materials/EmissionMaterialEditor.h"

const EmissionMaterialEditor::Table EmissionMaterialEditor::Fields{{
    Field::Of<&EmissionMaterial::Color>("Color"),
    Field::Of<&EmissionMaterial::Emission>("Emission"),
}};

EmissionMaterialEditor::EmissionMaterialEditor(const std::string& name, EmissionMaterial* pTarget)
    : MaterialEditor<EmissionMaterial>(name, pTarget, Fields)
{
}

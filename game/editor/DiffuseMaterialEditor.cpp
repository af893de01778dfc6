/*
 * Gives the diffuse material inspector one texture row. DiffuseMap is kept as a path in the
 * inspector and loaded into the target through SetDiffuseTexture.
 */
#include "game/editor/DiffuseMaterialEditor.h"

#include "engine/graphics/DiffuseMaterial.h"

const DiffuseMaterialEditor::Table DiffuseMaterialEditor::Fields{{
    Field::Texture<&DiffuseMaterialEditor::m_DiffuseMap, &DiffuseMaterial::GetDiffuseTexture,
                   &DiffuseMaterial::SetDiffuseTexture>("DiffuseMap")
        .Labelled("Diffuse Map"),
}};

DiffuseMaterialEditor::DiffuseMaterialEditor(const std::string& name, DiffuseMaterial* pTarget)
    : MaterialEditor<DiffuseMaterial>(name, pTarget, Fields)
{
}

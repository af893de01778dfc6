/*
 * Binds the texture row to m_Texture and the material's GetTexture and SetTexture, adds the tint
 * Color, and passes the table to the material editor base.
 */
#include "gameplay/materials/JumpBoxMaterialEditor.h"

const JumpBoxMaterialEditor::Table JumpBoxMaterialEditor::Fields{{
    Field::Texture<&JumpBoxMaterialEditor::m_Texture, &JumpBoxMaterial::GetTexture, &JumpBoxMaterial::SetTexture>(
        "Texture"),
    Field::Of<&JumpBoxMaterial::Color>("Color"),
}};

JumpBoxMaterialEditor::JumpBoxMaterialEditor(const std::string& name, JumpBoxMaterial* pTarget)
    : MaterialEditor<JumpBoxMaterial>(name, pTarget, Fields)
{
}

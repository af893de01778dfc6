/*
 * Declares the bounce box's inspector; m_Texture holds the path that the table's texture row binds
 * to the material.
 */
#pragma once
#include "game/editor/MaterialEditor.h"
#include "game/editor/TexturePathMember.h"
#include "gameplay/materials/JumpBoxMaterial.h"

class JumpBoxMaterialEditor final : public MaterialEditor<JumpBoxMaterial>
{
public:
    JumpBoxMaterialEditor(const std::string& name, JumpBoxMaterial* pTarget);

private:
    static const Table Fields;

    TexturePathMember m_Texture;
};

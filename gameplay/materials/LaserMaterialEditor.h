/*
 * Declares the laser's inspector; m_Texture holds the path that the table's texture row binds to
 * the material.
 */
#pragma once
#include "game/editor/MaterialEditor.h"
#include "game/editor/TexturePathMember.h"
#include "gameplay/materials/LaserMaterial.h"

class LaserMaterialEditor final : public MaterialEditor<LaserMaterial>
{
public:
    LaserMaterialEditor(const std::string& name, LaserMaterial* pTarget);

private:
    static const Table Fields;

    TexturePathMember m_Texture;
};

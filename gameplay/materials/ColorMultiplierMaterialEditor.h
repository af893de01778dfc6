#pragma once
#include "game/editor/MaterialEditor.h"
#include "game/editor/TexturePathMember.h"
#include "gameplay/materials/ColorMultiplierMaterial.h"

// Inspects both colour multipliers (plain and skinned) under the one name
// "ColorMultiplierMaterial".
class ColorMultiplierMaterialEditor final : public MaterialEditor<ColorMultiplierMaterial>
{
public:
    ColorMultiplierMaterialEditor(const std::string& name, ColorMultiplierMaterial* pTarget);

private:
    static const Table Fields;

    TexturePathMember m_DiffuseMap;
    TexturePathMember m_CubeMap;
};

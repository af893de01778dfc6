#pragma once
#include "game/editor/MaterialEditor.h"
#include "game/editor/TexturePathMember.h"
#include "gameplay/materials/ColorMultiplierMaterial.h"

// Inspects both colour multipliers (plain and skinned) under the one name
// "ColorMultiplierMaterial": "DiffuseMap", "CubeMap", "Color", "OnUI",
// "CurveWorld".
class ColorMultiplierMaterialEditor final : public MaterialEditor<ColorMultiplierMaterial>
{
public:
    ColorMultiplierMaterialEditor(const std::string& name, ColorMultiplierMaterial* pTarget);

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

private:
    TexturePathMember m_DiffuseMap;
    TexturePathMember m_CubeMap;
};

#pragma once
#include "game/editor/MaterialEditor.h"
#include "game/editor/TexturePathMember.h"
#include "gameplay/materials/LaserMaterial.h"

// "Tex" and "Color" (three numbers).
class LaserMaterialEditor final : public MaterialEditor<LaserMaterial>
{
public:
    LaserMaterialEditor(const std::string& name, LaserMaterial* pTarget);

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

private:
    TexturePathMember m_Texture;
};

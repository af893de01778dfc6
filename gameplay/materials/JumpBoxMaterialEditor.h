#pragma once
#include "game/editor/MaterialEditor.h"
#include "game/editor/TexturePathMember.h"
#include "gameplay/materials/JumpBoxMaterial.h"

// "Texture" and "Color" (four numbers).
class JumpBoxMaterialEditor final : public MaterialEditor<JumpBoxMaterial>
{
public:
    JumpBoxMaterialEditor(const std::string& name, JumpBoxMaterial* pTarget);

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

private:
    TexturePathMember m_Texture;
};

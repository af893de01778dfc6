#pragma once
#include "game/editor/MaterialEditor.h"
#include "game/editor/TexturePathMember.h"
#include "gameplay/materials/NeonPropMaterial.h"

// "DiffuseMap", "DiffuseMask", "NormalMap", "ORMMap", "EnvMap" and
// "neonColor1" to "neonColor3" (three numbers each).
class NeonPropMaterialEditor final : public MaterialEditor<NeonPropMaterial>
{
public:
    NeonPropMaterialEditor(const std::string& name, NeonPropMaterial* pTarget);

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

private:
    XMFLOAT3* NeonColor(int index) const;

    // In file order: "DiffuseMap", "DiffuseMask", "NormalMap", "ORMMap", "EnvMap".
    TexturePathMember m_Textures[NeonPropMaterial::TextureSlotCount];
};

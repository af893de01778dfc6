#pragma once
#include "game/editor/MaterialEditor.h"
#include "gameplay/materials/EmissionMaterial.h"

// "Color" (three numbers) and "Emission".
class EmissionMaterialEditor final : public MaterialEditor<EmissionMaterial>
{
public:
    EmissionMaterialEditor(const std::string& name, EmissionMaterial* pTarget);

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

#pragma once
#include "engine/graphics/Material.h"
#include "engine/graphics/MaterialVariables.h"
#include "platform/math/XMath.h"

// A lit surface of one colour that also glows in that colour by Emission.
class EmissionMaterial final : public Material
{
public:
    EmissionMaterial();
    bool IsPlacedByWorld() const override { return true; }

    XMFLOAT3 Color{1.0f, 1.0f, 1.0f};
    float Emission = 0.0f;

protected:
    void LoadEffectVariables() override;
    void UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent) override;

private:
    struct Handles
    {
        EffectVectorVariable* pColor = nullptr;
        EffectScalarVariable* pEmission = nullptr;
    };
    static SharedVariables<Handles> s_Variables;
};

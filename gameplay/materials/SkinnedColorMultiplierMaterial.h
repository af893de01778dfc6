#pragma once
#include "engine/graphics/MaterialVariables.h"
#include "gameplay/materials/ColorMultiplierMaterial.h"

class EffectMatrixVariable;

// The colour multiplier on skinned meshes: the drawn model's animator poses
// the vertices through its bone matrices (gBones).
class SkinnedColorMultiplierMaterial final : public ColorMultiplierMaterial
{
public:
    SkinnedColorMultiplierMaterial();

    bool IsPlacedByWorld() const override { return false; }

protected:
    void LoadEffectVariables() override;
    void UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent) override;

private:
    struct Handles
    {
        EffectMatrixVariable* pBones = nullptr;
        std::uint32_t BoneCapacity = 0;
    };
    static SharedVariables<Handles> s_Variables;
};

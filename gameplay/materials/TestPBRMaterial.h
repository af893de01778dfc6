#pragma once
#include "engine/graphics/Material.h"

// A plain lit surface for trying the physically based lighting of its
// effect: no settings of its own, only the standard matrices.
class TestPBRMaterial final : public Material
{
public:
    TestPBRMaterial();
    bool IsPlacedByWorld() const override { return true; }

protected:
    void LoadEffectVariables() override {}
    void UpdateEffectVariables(const SceneContext&, ModelComponent*) override {}
};

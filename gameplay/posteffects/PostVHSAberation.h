#pragma once
#include "engine/graphics/PostProcessingMaterial.h"

// VHS-style chromatic aberration: red and blue drift apart from green.
class PostVHSAberation final : public PostProcessingMaterial
{
public:
    PostVHSAberation() : PostProcessingMaterial(L"./Resources/Effects/Post/VHSChromaticAberation.fx", 10) {}

protected:
    void LoadEffectVariables() override {}
    void UpdateEffectVariables(RenderTarget*) override {}
};

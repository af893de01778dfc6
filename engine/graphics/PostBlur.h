#pragma once
#include "engine/graphics/PostProcessingMaterial.h"

// Copies the previous image through Blur.fx at its own target size: the
// gaussian blur's downsample step.
class PostBlur : public PostProcessingMaterial
{
public:
    PostBlur() : PostProcessingMaterial(L"./Resources/Effects/Post/Blur.fx", 2) {}

protected:
    void LoadEffectVariables() override {}
    void UpdateEffectVariables(RenderTarget*) override {}
};

#pragma once
#include "engine/graphics/PostProcessingMaterial.h"

// The post chain's last step: the final image drawn back over the whole
// viewport of the bound target. An image made at a fraction of the window
// size is thereby stretched by the inverse of that fraction, as its output
// scale asks.
class PostScreenCopy final : public PostProcessingMaterial
{
public:
    PostScreenCopy();

    void DrawOnto(const SceneContext& sceneContext, RenderTarget* pImage, Scale outputScale);

protected:
    void LoadEffectVariables() override {}
    void UpdateEffectVariables(RenderTarget*) override {}
};

#include "engine/graphics/PostScreenCopy.h"

PostScreenCopy::PostScreenCopy() : PostProcessingMaterial(L"./Resources/Effects/Post/Blur.fx", 0)
{
    m_HasOwnTarget = false;
}

void PostScreenCopy::DrawOnto(const SceneContext& sceneContext, RenderTarget* pImage, Scale outputScale)
{
    // The quad spans the viewport whatever the scale: an image of scale s of
    // the window, drawn at 1 / s, covers exactly that.
    (void)outputScale;
    DrawQuad(sceneContext, pImage);
}

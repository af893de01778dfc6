#pragma once
#include "engine/graphics/IPostProcessingMaterial.h"
#include "engine/graphics/PostProcessingMaterial.h"

#include <memory>

class EffectScalarVariable;
class PostBlur;

// Gaussian blur at a fraction of the window size: a downsample copy, then
// three horizontal + vertical pairs. Only the bloom uses it, whose bright
// filter already draws at the blur's size.
class PostGaussianBlur final : public IPostProcessingMaterial
{
public:
    // One direction of the separable blur ("BlurH" or "BlurV").
    class InternalPostGaussianBlur final : public PostProcessingMaterial
    {
    public:
        explicit InternalPostGaussianBlur(bool vertical);
        virtual void SetStride(int stride);

        // Both directions share one effect object, so they set one value.
        // Kept per pass rather than per class: a handle must not outlive
        // the effect it came from when the content manager is released.
        EffectScalarVariable* GetStrideVariable() const { return m_pStrideVariable; }

    protected:
        void LoadEffectVariables() override;
        void UpdateEffectVariables(RenderTarget*) override {}

    private:
        EffectScalarVariable* m_pStrideVariable = nullptr;
    };

    PostGaussianBlur();
    ~PostGaussianBlur() override;

    void Initialize(const SceneContext& sceneContext) override;
    RenderTarget* GetRenderTarget() const override;
    void Draw(const SceneContext& sceneContext, RenderTarget* pPreviousTarget) override;
    Scale GetScale() const override;
    // The blur of an image already of the blur's size: no downsample.
    void DrawFromItsSize(const SceneContext& sceneContext, RenderTarget* pSource);

    InternalPostGaussianBlur* GetHorizontalPass() const { return m_pHorizontal.get(); }
    InternalPostGaussianBlur* GetVerticalPass() const { return m_pVertical.get(); }
    PostBlur* GetDownsamplePass() const { return m_pDownsample.get(); }

private:
    std::unique_ptr<InternalPostGaussianBlur> m_pHorizontal;
    std::unique_ptr<InternalPostGaussianBlur> m_pVertical;
    std::unique_ptr<PostBlur> m_pDownsample;
    int m_DownsampleFactor = 2;
};

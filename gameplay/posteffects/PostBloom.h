#pragma once
#include "engine/graphics/IPostProcessingMaterial.h"
#include "engine/graphics/PostProcessingMaterial.h"

#include <memory>

class EffectScalarVariable;
class EffectShaderResourceVariable;
class PostGaussianBlur;

// Bloom: the bright parts of the image, blurred at half size, added back
// over the unblurred image by Intensity.
class PostBloom final : public IPostProcessingMaterial
{
public:
    class InternalBrightFilter final : public PostProcessingMaterial
    {
    public:
        InternalBrightFilter();

    protected:
        void LoadEffectVariables() override {}
        void UpdateEffectVariables(RenderTarget*) override {}
    };

    class InternalCombineBloom final : public PostProcessingMaterial
    {
    public:
        InternalCombineBloom();

        // Of the one effect object the bright filter shares; the highlight
        // handle stays the library's invalid variable when missing.
        EffectScalarVariable* GetIntensityVariable() const { return m_pIntensityVariable; }
        EffectShaderResourceVariable* GetHighlightVariable() const { return m_pHighlightVariable; }

    protected:
        void LoadEffectVariables() override;
        void UpdateEffectVariables(RenderTarget*) override {}

    private:
        EffectScalarVariable* m_pIntensityVariable = nullptr;
        EffectShaderResourceVariable* m_pHighlightVariable = nullptr;
    };

    PostBloom();
    ~PostBloom() override;

    void Initialize(const SceneContext& sceneContext) override;
    RenderTarget* GetRenderTarget() const override;
    void Draw(const SceneContext& sceneContext, RenderTarget* pPreviousTarget) override;
    // The combine draws onto pOutput; it reads the image, so pOutput must be
    // another target.
    bool DrawAsLast(const SceneContext& sceneContext, RenderTarget* pPreviousTarget, RenderTarget* pOutput) override;
    Scale GetScale() const override;

    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity) { m_Intensity = intensity; }

    InternalBrightFilter* GetBrightFilter() const { return m_pBrightFilter.get(); }
    PostGaussianBlur* GetBlur() const { return m_pBlur.get(); }
    InternalCombineBloom* GetCombine() const { return m_pCombine.get(); }

private:
    // Into the combine's own target, or onto pOutput when given.
    void DrawInto(const SceneContext& sceneContext, RenderTarget* pPreviousTarget, RenderTarget* pOutput);

    std::unique_ptr<InternalBrightFilter> m_pBrightFilter;
    std::unique_ptr<PostGaussianBlur> m_pBlur;
    std::unique_ptr<InternalCombineBloom> m_pCombine;
    float m_Intensity = 0.675f;
};

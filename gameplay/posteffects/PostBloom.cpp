/*
 * Builds bloom from three passes that run on every draw. The bright filter reads the incoming
 * image into a half-size target. The Gaussian blur blurs that target without its own downsample.
 * The combine then draws the incoming image, with the intensity set and the blurred result bound
 * as its highlight texture. The bloom reports the combine's target and scale as its own, so later
 * effects read the combined image. Draw and DrawAsLast share DrawInto and differ only in where the
 * combine writes.
 */
#include "gameplay/posteffects/PostBloom.h"

#include "engine/core/AppSettings.h"
#include "engine/core/Logger.h"
#include "engine/graphics/RenderTarget.h"
#include "gameplay/posteffects/PostGaussianBlur.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectVariable.h"

namespace
{
constexpr const wchar_t* BloomEffect = L"Resources/Effects/Post/Bloom.fx";
}

PostBloom::InternalBrightFilter::InternalBrightFilter() : PostProcessingMaterial(BloomEffect, 1, L"BrightFilter") {}

PostBloom::InternalCombineBloom::InternalCombineBloom() : PostProcessingMaterial(BloomEffect, 1, L"CombineBloom") {}

void PostBloom::InternalCombineBloom::LoadEffectVariables()
{
    if (!m_pIntensityVariable)
    {
        // The lookup runs only while the handle is still null, so later calls keep the first
        // handle. A missing gIntensity leaves the handle null, and DrawInto then skips setting it.
        EffectScalarVariable* pVariable = m_pEffect->GetVariableByName("gIntensity")->AsScalar();
        if (pVariable && pVariable->IsValid())
            m_pIntensityVariable = pVariable;
        else
            Logger::LogWarning(
                L"PostBloom::InternalCombineBloom::LoadEffectVariables() > 'gIntensity' variable not found!");
    }
    if (!m_pHighlightVariable)
    {
        m_pHighlightVariable = m_pEffect->GetVariableByName("gHighlightTexture")->AsShaderResource();
        if (!m_pHighlightVariable->IsValid())
            Logger::LogWarning(
                L"PostBloom::InternalCombineBloom::SetHighlightTexture() > 'gHighlightTexture' variable not found!");
    }
}

PostBloom::PostBloom()
    : m_pBrightFilter(std::make_unique<InternalBrightFilter>()),
      m_pBlur(std::make_unique<PostGaussianBlur>()),
      m_pCombine(std::make_unique<InternalCombineBloom>())
{
    m_RenderIndex = 5;
}

// Here, where PostGaussianBlur is complete.
PostBloom::~PostBloom() = default;

void PostBloom::Initialize(const SceneContext& sceneContext)
{
    // At the blur's size: the filter averages what the blur's downsample would.
    m_pBrightFilter->SetSize(AppSettings::Width / 2, AppSettings::Height / 2);
    // 2.0 is 1/0.5, the same extent the blur gives its own passes for its factor of 2. This makes
    // the quad map the whole window-size source onto the half-size target, for example 640x360 for
    // a 1280x720 window.
    m_pBrightFilter->SetUVExtent(2.0f, 2.0f);
    m_pBrightFilter->SetOutputScale(0.5f, 0.5f);
    m_pBrightFilter->Initialize(sceneContext);
    m_pBlur->Initialize(sceneContext);
    m_pCombine->Initialize(sceneContext);
}

RenderTarget* PostBloom::GetRenderTarget() const { return m_pCombine->GetRenderTarget(); }

IPostProcessingMaterial::Scale PostBloom::GetScale() const { return m_pCombine->GetScale(); }

void PostBloom::Draw(const SceneContext& sceneContext, RenderTarget* pPreviousTarget)
{
    DrawInto(sceneContext, pPreviousTarget, nullptr);
}

bool PostBloom::DrawAsLast(const SceneContext& sceneContext, RenderTarget* pPreviousTarget, RenderTarget* pOutput)
{
    // When the combine cannot write pOutput, this returns false before any pass has drawn, leaving
    // the caller to produce the chain's output.
    if (!m_pCombine->CanDrawAsLast(sceneContext, pPreviousTarget, pOutput))
        return false;
    DrawInto(sceneContext, pPreviousTarget, pOutput);
    return true;
}

void PostBloom::DrawInto(const SceneContext& sceneContext, RenderTarget* pPreviousTarget, RenderTarget* pOutput)
{
    // This is set on every draw before the passes run, so a SetIntensity call shows in the next
    // combine.
    if (EffectScalarVariable* pIntensity = m_pCombine->GetIntensityVariable())
        pIntensity->SetFloat(m_Intensity);
    m_pBrightFilter->Draw(sceneContext, pPreviousTarget);
    m_pBlur->DrawFromItsSize(sceneContext, m_pBrightFilter->GetRenderTarget());
    // A blur that could not be made leaves the combine without highlights.
    RenderTarget* pBlurred = m_pBlur->GetRenderTarget();
    EffectShaderResourceVariable* pHighlight = m_pCombine->GetHighlightVariable();
    if (pHighlight)
        pHighlight->SetResource(pBlurred ? pBlurred->GetShaderResourceView() : nullptr);
    if (pOutput)
        m_pCombine->DrawAsLast(sceneContext, pPreviousTarget, pOutput);
    else
        m_pCombine->Draw(sceneContext, pPreviousTarget);
    // Unbinding it after the combine means the blur's target is not still bound as an input when
    // the blur next renders into it.
    if (pHighlight)
        pHighlight->SetResource(nullptr);
}

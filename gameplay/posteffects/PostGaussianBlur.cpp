/*
 * Runs a separable Gaussian blur at 1/m_DownsampleFactor of the window size. Draw first copies the
 * source down with the downsample pass. DrawFromItsSize then runs three horizontal-then-vertical
 * pairs, each pair reading the previous vertical result. The vertical pass's target and scale are
 * what the blur exposes. Initialize must run before any draw, because it sizes all three passes
 * and sets the stride.
 */
#include "gameplay/posteffects/PostGaussianBlur.h"

#include "engine/core/AppSettings.h"
#include "engine/core/Logger.h"
#include "engine/graphics/PostBlur.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectVariable.h"

PostGaussianBlur::InternalPostGaussianBlur::InternalPostGaussianBlur(bool vertical)
    : PostProcessingMaterial(L"Resources/Effects/Post/GaussianBlur.fx", 2, vertical ? L"BlurV" : L"BlurH")
{
}

void PostGaussianBlur::InternalPostGaussianBlur::LoadEffectVariables()
{
    // A handle once found is kept, so the lookup and its warning happen only while the handle is
    // null.
    if (m_pStrideVariable)
        return;
    EffectScalarVariable* pVariable = m_pEffect->GetVariableByName("gStride")->AsScalar();
    if (pVariable && pVariable->IsValid())
        m_pStrideVariable = pVariable;
    else
        Logger::LogWarning(
            L"PostGaussianBlur::InternalPostGaussianBlur::LoadEffectVariables() > 'gStride' variable not found!");
}

void PostGaussianBlur::InternalPostGaussianBlur::SetStride(int stride)
{
    if (m_pStrideVariable)
        m_pStrideVariable->SetInt(stride);
}

PostGaussianBlur::PostGaussianBlur()
    : m_pHorizontal(std::make_unique<InternalPostGaussianBlur>(false)),
      m_pVertical(std::make_unique<InternalPostGaussianBlur>(true)),
      m_pDownsample(std::make_unique<PostBlur>())
{
    m_RenderIndex = 2;
}

// Here, where PostBlur is complete.
PostGaussianBlur::~PostGaussianBlur() = default;

void PostGaussianBlur::Initialize(const SceneContext& sceneContext)
{
    // With the factor 2, c is 0.5: a 1280x720 window gives 640x360 targets, an output scale of 0.5
    // and a UV extent of 2.
    const float c = 1.0f / static_cast<float>(m_DownsampleFactor);
    const int width = static_cast<int>(static_cast<float>(AppSettings::Width) * c);
    const int height = static_cast<int>(static_cast<float>(AppSettings::Height) * c);
    // The window-size viewport stays bound: with UV extent 1/c the quad maps
    // the whole source onto the smaller target.
    for (PostProcessingMaterial* pPass : {static_cast<PostProcessingMaterial*>(m_pHorizontal.get()),
                                          static_cast<PostProcessingMaterial*>(m_pVertical.get()),
                                          static_cast<PostProcessingMaterial*>(m_pDownsample.get())})
    {
        pPass->SetSize(width, height);
        pPass->SetOutputScale(c, c);
        pPass->SetUVExtent(1.0f / c, 1.0f / c);
    }
    m_pHorizontal->Initialize(sceneContext);
    m_pVertical->Initialize(sceneContext);
    // SetStride does nothing until LoadEffectVariables has found the handle, so these calls follow
    // the passes' Initialize.
    m_pHorizontal->SetStride(1);
    m_pVertical->SetStride(1);
    m_pDownsample->Initialize(sceneContext);
}

RenderTarget* PostGaussianBlur::GetRenderTarget() const { return m_pVertical->GetRenderTarget(); }

IPostProcessingMaterial::Scale PostGaussianBlur::GetScale() const { return m_pVertical->GetScale(); }

void PostGaussianBlur::Draw(const SceneContext& sceneContext, RenderTarget* pPreviousTarget)
{
    m_pDownsample->Draw(sceneContext, pPreviousTarget);
    DrawFromItsSize(sceneContext, m_pDownsample->GetRenderTarget());
}

void PostGaussianBlur::DrawFromItsSize(const SceneContext& sceneContext, RenderTarget* pSource)
{
    // Each pair after the first reads the vertical target, so the blur widens with every pair
    // while the image stays at the blur's size. The horizontal pass has read pSource before the
    // vertical pass overwrites it.
    for (int pair = 0; pair < 3; ++pair)
    {
        m_pHorizontal->Draw(sceneContext, pSource);
        m_pVertical->Draw(sceneContext, m_pHorizontal->GetRenderTarget());
        pSource = m_pVertical->GetRenderTarget();
    }
}

/*
 * Holds back model draws and replays them in a chosen order. Add records each model with its
 * squared camera distance and whether its box holds the camera. Flush sorts those entries, draws
 * each through DrawQueued and empties the list. AddSeeThrough and FlushSeeThrough do the same for
 * see-through draws, sorted the other way, and then put the default blend and depth states back.
 * ApplySeeThroughStates makes its two states once and binds them with the opacity as the blend
 * factor.
 */
#include "engine/graphics/ModelDrawQueue.h"

#include "engine/graphics/ModelComponent.h"
#include "engine/scene/SceneContext.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"

#include <algorithm>

ModelDrawQueue::~ModelDrawQueue()
{
    GpuSafeRelease(m_pBlend);
    GpuSafeRelease(m_pDepth);
}

void ModelDrawQueue::Add(ModelComponent* pModel, float distance, bool aroundCamera)
{
    // Order is the entry's index at the time it was added, so ties keep their submission order. An
    // entry around the camera stores distance 0, so among such entries only Order decides.
    m_Entries.push_back(
        {aroundCamera, aroundCamera ? 0.0f : distance, static_cast<std::uint32_t>(m_Entries.size()), pModel});
}

void ModelDrawQueue::Flush(const SceneContext& sceneContext)
{
    if (m_Entries.empty())
        return;
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const Entry& a, const Entry& b)
              {
                  // When exactly one of the two holds the camera, a goes first only if b is the
                  // one that does, so every around-camera entry sorts after the rest.
                  if (a.AroundCamera != b.AroundCamera)
                      return b.AroundCamera;
                  // Squared distances order the same way as true ones for non-negative values: 4 <
                  // 9 just as 2 < 3.
                  if (a.Distance != b.Distance)
                      return a.Distance < b.Distance;
                  // std::sort is not stable, so Order is what keeps equal entries in a repeatable
                  // order.
                  return a.Order < b.Order;
              });
    for (const Entry& entry : m_Entries)
        entry.pModel->DrawQueued(sceneContext);
    // clear leaves the vector's capacity as it is, so the next pass adds entries without growing
    // it again.
    m_Entries.clear();
}

void ModelDrawQueue::AddSeeThrough(ModelComponent* pModel, float distance, float opacity)
{
    m_SeeThrough.push_back({distance, opacity, static_cast<std::uint32_t>(m_SeeThrough.size()), pModel});
}

void ModelDrawQueue::FlushSeeThrough(const SceneContext& sceneContext)
{
    if (m_SeeThrough.empty())
        return;
    std::sort(m_SeeThrough.begin(), m_SeeThrough.end(),
              [](const SeeThroughEntry& a, const SeeThroughEntry& b)
              {
                  // Farthest first, so a nearer see-through model blends over a farther one that
                  // was drawn before it.
                  if (a.Distance != b.Distance)
                      return a.Distance > b.Distance;
                  return a.Order < b.Order;
              });
    for (const SeeThroughEntry& entry : m_SeeThrough)
        entry.pModel->DrawSeeThrough(sceneContext, entry.Opacity);
    m_SeeThrough.clear();
    // What draws next finds the pipeline's defaults, not the last model's
    // blending: a pass that sets no state of its own keeps what is bound.
    if (GpuDeviceContext* pContext = sceneContext.pDeviceContext)
    {
        // A blend factor of ones and a full sample mask go with the null state.
        const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        pContext->OMSetBlendState(nullptr, one, 0xFFFFFFFFu);
        pContext->OMSetDepthStencilState(nullptr, 0);
    }
}

void ModelDrawQueue::ApplySeeThroughStates(const SceneContext& sceneContext, float opacity)
{
    // m_StatesTried is set before creation, so a failed creation is never retried. A call without
    // a device leaves creation to a later call that has one.
    if (!m_StatesTried && sceneContext.pDevice)
    {
        m_StatesTried = true;
        // colour = source x opacity + destination x (1 - opacity), through
        // the constant blend factor: any material's colour, however its own
        // pass blends.
        GpuBlendDesc blend;
        GpuRenderTargetBlendDesc& target = blend.RenderTarget[0];
        target.BlendEnable = true;
        // With opacity 0.3, a source red of 1 over a destination red of 0 gives 1 x 0.3 + 0 x 0.7
        // = 0.3.
        target.SrcBlend = GpuBlend::BlendFactor;
        target.DestBlend = GpuBlend::InvBlendFactor;
        // The written alpha is the source alpha as it is: One for the source and Zero for the
        // destination.
        target.SrcBlendAlpha = GpuBlend::One;
        target.DestBlendAlpha = GpuBlend::Zero;
        // A failed creation leaves the pointer null, and the check further down then makes every
        // call bind nothing.
        if (FAILED(sceneContext.pDevice->CreateBlendState(&blend, &m_pBlend)))
            m_pBlend = nullptr;
        // Tested against what is drawn, never hiding what draws after it.
        GpuDepthStencilDesc depth;
        depth.DepthWriteMask = GpuDepthWriteMask::Zero;
        // LessEqual lets a pixel at the same depth as what is already drawn still pass the test.
        depth.DepthFunc = GpuComparisonFunc::LessEqual;
        if (FAILED(sceneContext.pDevice->CreateDepthStencilState(&depth, &m_pDepth)))
            m_pDepth = nullptr;
    }
    GpuDeviceContext* pContext = sceneContext.pDeviceContext;
    // Without both states, it binds nothing and leaves whatever states are already bound.
    if (!pContext || !m_pBlend || !m_pDepth)
        return;
    // The same value in all four channels, because BlendFactor weighs each channel by its own
    // entry.
    const float factor[4] = {opacity, opacity, opacity, opacity};
    pContext->OMSetBlendState(m_pBlend, factor, 0xFFFFFFFFu);
    pContext->OMSetDepthStencilState(m_pDepth, 0);
}

/*
 * Gives out a pass record's description and input signature, and makes the pass current. Apply
 * takes one of two ways. With a context and a device, it hands the GPU layer's state objects to
 * the context, which sets GL state when it draws. Otherwise it sets the program and the states in
 * GL directly, then tells the context that its cached state is stale.
 */
#include "platform/effects/EffectPass.h"

#include "platform/effects/EffectData.h"
#include "platform/effects/EffectProgram.h"
#include "platform/effects/EffectStateObjects.h"
#include "platform/gpu/GpuInternal.h"

HRESULT EffectPass::GetDesc(EffectPassDesc* pDesc) const
{
    if (!m_pRecord || !pDesc)
        return E_FAIL;
    pDesc->Name = m_pRecord->Name.c_str();
    // Null when the pass has no vertex shader, so no input layout is made from it.
    pDesc->pIAInputSignature = m_pRecord->HasVertexShader ? &m_pRecord->InputSignature : nullptr;
    pDesc->StencilRef = m_pRecord->StencilRef;
    pDesc->SampleMask = m_pRecord->SampleMask;
    for (int i = 0; i < 4; ++i)
        pDesc->BlendFactor[i] = m_pRecord->BlendFactor[i];
    return S_OK;
}

HRESULT EffectPass::GetVertexShaderDesc(EffectShaderDesc* pDesc) const
{
    if (!m_pRecord || !pDesc || !m_pRecord->HasVertexShader)
        return E_FAIL;
    pDesc->NumInputSignatureEntries = static_cast<std::uint32_t>(m_pRecord->Signature.size());
    return S_OK;
}

HRESULT EffectPass::GetInputSignatureElementDesc(std::uint32_t index, EffectSignatureElement* pDesc) const
{
    if (!m_pRecord || !pDesc || index >= m_pRecord->Signature.size())
        return E_FAIL;
    *pDesc = m_pRecord->Signature[index];
    return S_OK;
}

HRESULT EffectPass::Apply(std::uint32_t, GpuDeviceContext* pContext)
{
    if (!m_pRecord || (!m_pRecord->Program && !m_pRecord->DrawsNothing))
        return E_FAIL;
    const EffectPassRecord& r = *m_pRecord;
    if (pContext && r.Owner.HasDevice)
    {
        if (r.Program)
            r.Program->Apply(r.Owner, pContext);
        // The context sets GL state when it draws; null names the default.
        pContext->RSSetState(r.GpuRasterizer);
        pContext->OMSetBlendState(r.GpuBlend, r.BlendFactor, r.SampleMask);
        pContext->OMSetDepthStencilState(r.GpuDepthStencil, r.StencilRef);
        return S_OK;
    }
    // Without a device the caller owns GL state: set all of it.
    r.Program->Apply(r.Owner);
    EffectStateObjects::Apply(r.Rasterizer, r.Blend, r.BlendFactor, r.SampleMask, r.DepthStencil, r.StencilRef);
    // GL state was changed without the context, so whatever it cached must be dropped.
    GpuInternal::InvalidateState(pContext);
    return S_OK;
}

bool EffectPass::IsOrderFree() const
{
    if (!m_pRecord)
        return false;
    // A state the pass does not name is the default: blending off, depth
    // tested less and written.
    const GpuBlendDesc blend = m_pRecord->Blend ? *m_pRecord->Blend : GpuBlendDesc{};
    const GpuDepthStencilDesc depth = m_pRecord->DepthStencil ? *m_pRecord->DepthStencil : GpuDepthStencilDesc{};
    // A sample left out of the mask, or alpha to coverage, fails the rule that every sample is
    // written.
    if (blend.AlphaToCoverageEnable || m_pRecord->SampleMask != 0xFFFFFFFFu)
        return false;
    // Without independent blending every target follows the first target's settings, so only that
    // one is checked; with it, all GPU_MAX_RENDER_TARGETS are.
    const std::uint32_t targets = blend.IndependentBlendEnable ? GPU_MAX_RENDER_TARGETS : 1;
    for (std::uint32_t i = 0; i < targets; ++i)
        if (blend.RenderTarget[i].BlendEnable ||
            blend.RenderTarget[i].RenderTargetWriteMask != GPU_COLOR_WRITE_ENABLE_ALL)
            return false;
    // Depth must be tested with less or less-equal and written, and stencil must be off, for the
    // nearest draw to win whatever the order.
    return depth.DepthEnable && depth.DepthWriteMask == GpuDepthWriteMask::All &&
           (depth.DepthFunc == GpuComparisonFunc::Less || depth.DepthFunc == GpuComparisonFunc::LessEqual) &&
           !depth.StencilEnable;
}

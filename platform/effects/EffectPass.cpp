#include "platform/effects/EffectPass.h"

#include "platform/effects/EffectData.h"
#include "platform/effects/EffectProgram.h"
#include "platform/effects/EffectStateObjects.h"

HRESULT EffectPass::GetDesc(EffectPassDesc* pDesc) const
{
    if (!m_pRecord || !pDesc)
        return E_FAIL;
    pDesc->Name = m_pRecord->Name.c_str();
    pDesc->pIAInputSignature = nullptr;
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

HRESULT EffectPass::Apply(std::uint32_t, GpuDeviceContext*)
{
    if (!m_pRecord || !m_pRecord->Program)
        return E_FAIL;
    m_pRecord->Program->Apply(m_pRecord->Owner);
    EffectStateObjects::Apply(m_pRecord->Rasterizer, m_pRecord->Blend, m_pRecord->BlendFactor, m_pRecord->SampleMask,
                              m_pRecord->DepthStencil, m_pRecord->StencilRef);
    return S_OK;
}

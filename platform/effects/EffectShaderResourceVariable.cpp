/*
 * Keeps the texture view pointer on the variable's record; both calls return E_FAIL without a
 * record, and GetResource also for a null out-pointer.
 */
#include "platform/effects/EffectShaderResourceVariable.h"

#include "platform/effects/EffectVariableRecord.h"

HRESULT EffectShaderResourceVariable::SetResource(GpuShaderResourceView* pResource)
{
    if (!m_pRecord)
        return E_FAIL;
    m_pRecord->Resource = pResource;
    return S_OK;
}

HRESULT EffectShaderResourceVariable::GetResource(GpuShaderResourceView** ppResource) const
{
    if (!m_pRecord || !ppResource)
        return E_FAIL;
    *ppResource = m_pRecord->Resource;
    return S_OK;
}

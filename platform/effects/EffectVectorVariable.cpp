/*
 * Each setter and the getter pass the declared component count to the record's Write or Read at
 * component 0, so a float3 reads exactly three values from pData. Conversion to the base type and
 * the range checks happen in the record.
 */
#include "platform/effects/EffectVectorVariable.h"

#include "platform/effects/EffectVariableRecord.h"

HRESULT EffectVectorVariable::SetFloatVector(const float* pData)
{
    return m_pRecord && m_pRecord->Write(0, pData, m_pRecord->ComponentsPerElement()) ? S_OK : E_FAIL;
}

HRESULT EffectVectorVariable::SetIntVector(const std::int32_t* pData)
{
    return m_pRecord && m_pRecord->Write(0, pData, m_pRecord->ComponentsPerElement()) ? S_OK : E_FAIL;
}

HRESULT EffectVectorVariable::SetBoolVector(const bool* pData)
{
    return m_pRecord && m_pRecord->Write(0, pData, m_pRecord->ComponentsPerElement()) ? S_OK : E_FAIL;
}

HRESULT EffectVectorVariable::GetFloatVector(float* pData) const
{
    return m_pRecord && m_pRecord->Read(0, pData, m_pRecord->ComponentsPerElement()) ? S_OK : E_FAIL;
}

// offset and count are in vectors, not components: for a float4, offset 2 with count 3 writes
// components 8 to 19.
HRESULT EffectVectorVariable::SetFloatVectorArray(const float* pData, std::uint32_t offset, std::uint32_t count)
{
    if (!m_pRecord)
        return E_FAIL;
    std::uint32_t n = m_pRecord->ComponentsPerElement();
    return m_pRecord->Write(offset * n, pData, count * n) ? S_OK : E_FAIL;
}

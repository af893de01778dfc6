/*
 * Each getter and setter forwards to the variable's record, moving one component at component
 * offset 0; a missing record or a refused read or write returns E_FAIL.
 */
#include "platform/effects/EffectScalarVariable.h"

#include "platform/effects/EffectVariableRecord.h"

HRESULT EffectScalarVariable::SetFloat(float value)
{
    return m_pRecord && m_pRecord->Write(0, &value, 1) ? S_OK : E_FAIL;
}
HRESULT EffectScalarVariable::SetInt(std::int32_t value)
{
    return m_pRecord && m_pRecord->Write(0, &value, 1) ? S_OK : E_FAIL;
}
HRESULT EffectScalarVariable::SetBool(bool value)
{
    return m_pRecord && m_pRecord->Write(0, &value, 1) ? S_OK : E_FAIL;
}
HRESULT EffectScalarVariable::GetFloat(float* pValue) const
{
    return m_pRecord && m_pRecord->Read(0, pValue, 1) ? S_OK : E_FAIL;
}
HRESULT EffectScalarVariable::GetInt(std::int32_t* pValue) const
{
    return m_pRecord && m_pRecord->Read(0, pValue, 1) ? S_OK : E_FAIL;
}
HRESULT EffectScalarVariable::GetBool(bool* pValue) const
{
    return m_pRecord && m_pRecord->Read(0, pValue, 1) ? S_OK : E_FAIL;
}
HRESULT EffectScalarVariable::SetFloatArray(const float* pData, std::uint32_t offset, std::uint32_t count)
{
    if (!m_pRecord)
        return E_FAIL;
    // Offset and count are in elements, scaled to components: with 4 components per element,
    // offset 2 and count 3 write components 8 through 19.
    std::uint32_t n = m_pRecord->ComponentsPerElement();
    return m_pRecord->Write(offset * n, pData, count * n) ? S_OK : E_FAIL;
}

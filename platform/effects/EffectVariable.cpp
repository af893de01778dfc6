#include "platform/effects/EffectVariable.h"

#include "platform/effects/EffectVariableRecord.h"

#include <cstring>

namespace
{
// Process-wide invalid objects: handles to them stay harmless forever.
EffectMatrixVariable g_InvalidMatrix;
EffectVectorVariable g_InvalidVector;
EffectScalarVariable g_InvalidScalar;
EffectShaderResourceVariable g_InvalidShaderResource;
}

HRESULT EffectVariable::GetDesc(EffectVariableDesc* pDesc) const
{
    if (!m_pRecord || !pDesc)
        return E_FAIL;
    pDesc->Name = m_pRecord->Name.c_str();
    pDesc->Semantic = m_pRecord->Semantic.empty() ? nullptr : m_pRecord->Semantic.c_str();
    pDesc->Class = m_pRecord->Class;
    pDesc->Type = m_pRecord->Type;
    pDesc->Rows = m_pRecord->Rows;
    pDesc->Columns = m_pRecord->Columns;
    pDesc->Elements = m_pRecord->Elements;
    return S_OK;
}

EffectMatrixVariable* EffectVariable::AsMatrix() const
{
    return m_pRecord && m_pRecord->Matrix.IsValid() ? &m_pRecord->Matrix : &g_InvalidMatrix;
}
EffectVectorVariable* EffectVariable::AsVector() const
{
    return m_pRecord && m_pRecord->Vector.IsValid() ? &m_pRecord->Vector : &g_InvalidVector;
}
EffectScalarVariable* EffectVariable::AsScalar() const
{
    return m_pRecord && m_pRecord->Scalar.IsValid() ? &m_pRecord->Scalar : &g_InvalidScalar;
}
EffectShaderResourceVariable* EffectVariable::AsShaderResource() const
{
    return m_pRecord && m_pRecord->ShaderResource.IsValid() ? &m_pRecord->ShaderResource : &g_InvalidShaderResource;
}

HRESULT EffectVariable::SetRawValue(const void* pData, std::uint32_t byteOffset, std::uint32_t byteCount)
{
    if (!m_pRecord || !m_pRecord->IsNumeric() || !pData || byteOffset % 4 != 0 || byteCount % 4 != 0 ||
        static_cast<std::size_t>(byteOffset) + byteCount > m_pRecord->Data.size() * 4)
        return E_FAIL;
    std::memcpy(reinterpret_cast<char*>(m_pRecord->Data.data()) + byteOffset, pData, byteCount);
    m_pRecord->Changed();
    return S_OK;
}

HRESULT EffectVariable::GetRawValue(void* pData, std::uint32_t byteOffset, std::uint32_t byteCount) const
{
    if (!m_pRecord || !m_pRecord->IsNumeric() || !pData ||
        static_cast<std::size_t>(byteOffset) + byteCount > m_pRecord->Data.size() * 4)
        return E_FAIL;
    std::memcpy(pData, reinterpret_cast<const char*>(m_pRecord->Data.data()) + byteOffset, byteCount);
    return S_OK;
}

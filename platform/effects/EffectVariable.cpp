/*
 * Implements the handle side of effect variables: each method forwards to the record the handle
 * wraps. A handle without a record, or a lookup that finds nothing, answers E_FAIL or returns one
 * of the process-wide invalid objects below. Parts and typed views are objects held inside
 * records, so the pointers returned here live as long as the record that owns them.
 */
#include "platform/effects/EffectVariable.h"

#include "platform/effects/EffectVariableRecord.h"

#include <string>

namespace
{
// Process-wide invalid objects: handles to them stay harmless forever.
EffectMatrixVariable g_InvalidMatrix;
EffectVectorVariable g_InvalidVector;
EffectScalarVariable g_InvalidScalar;
EffectShaderResourceVariable g_InvalidShaderResource;
EffectVariable g_InvalidPart;

// A missing part maps to the shared invalid generic object rather than to null.
EffectVariable* PartOrInvalid(EffectVariableRecord* pPart) { return pPart ? &pPart->Generic : &g_InvalidPart; }
}

HRESULT EffectVariable::GetDesc(EffectVariableDesc* pDesc) const
{
    if (!m_pRecord || !pDesc)
        return E_FAIL;
    pDesc->Name = m_pRecord->Name.c_str();
    // An empty semantic is reported as null, not as an empty string.
    pDesc->Semantic = m_pRecord->Semantic.empty() ? nullptr : m_pRecord->Semantic.c_str();
    pDesc->Class = m_pRecord->Class;
    pDesc->Type = m_pRecord->Type;
    pDesc->Rows = m_pRecord->Rows;
    pDesc->Columns = m_pRecord->Columns;
    pDesc->Elements = m_pRecord->Elements;
    pDesc->Members = static_cast<std::uint32_t>(m_pRecord->Declaration.Members.size());
    return S_OK;
}

EffectVariable* EffectVariable::GetMemberByIndex(std::uint32_t index) const
{
    return PartOrInvalid(m_pRecord ? m_pRecord->Member(index) : nullptr);
}

EffectVariable* EffectVariable::GetMemberByName(const char* name) const
{
    return PartOrInvalid(m_pRecord && name ? m_pRecord->Member(std::string(name)) : nullptr);
}

EffectVariable* EffectVariable::GetElement(std::uint32_t index) const
{
    return PartOrInvalid(m_pRecord ? m_pRecord->Element(index) : nullptr);
}

EffectMatrixVariable* EffectVariable::AsMatrix() const
{
    // A typed view is valid only if the record built it with itself as target, which happens only
    // for a matching kind, so a mismatched cast falls back to the shared invalid object.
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
    // Offsets and counts must be whole 4-byte words. The record then checks the range against the
    // variable's size and its store; GetRawValue relies on those range checks alone.
    if (!m_pRecord || byteOffset % 4 != 0 || byteCount % 4 != 0)
        return E_FAIL;
    return m_pRecord->WriteBytes(pData, byteOffset, byteCount) ? S_OK : E_FAIL;
}

HRESULT EffectVariable::GetRawValue(void* pData, std::uint32_t byteOffset, std::uint32_t byteCount) const
{
    return m_pRecord && m_pRecord->ReadBytes(pData, byteOffset, byteCount) ? S_OK : E_FAIL;
}

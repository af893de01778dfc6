/*
 * Moves whole matrices between a caller's 4x4 row-major floats and a variable record's store,
 * checking bounds against its element count.
 */
#include "platform/effects/EffectMatrixVariable.h"

#include "platform/effects/EffectVariableRecord.h"

HRESULT EffectMatrixVariable::SetMatrix(const float* pData) { return SetMatrixArray(pData, 0, 1); }

HRESULT EffectMatrixVariable::GetMatrix(float* pData) const { return GetMatrixArray(pData, 0, 1); }

HRESULT EffectMatrixVariable::SetMatrixArray(const float* pData, std::uint32_t offset, std::uint32_t count)
{
    EffectVariableRecord* r = m_pRecord;
    // Widened to 64 bits so that offset plus count cannot wrap: offset 0xFFFFFFFF with count 1
    // fails instead of passing.
    if (!r || !pData || static_cast<std::uint64_t>(offset) + count > r->ElementCount())
        return E_FAIL;
    // Each source matrix is 4x4; the variable keeps its own rows x columns.
    return r->WriteMatrices(offset, pData, count) ? S_OK : E_FAIL;
}

HRESULT EffectMatrixVariable::GetMatrixArray(float* pData, std::uint32_t offset, std::uint32_t count) const
{
    const EffectVariableRecord* r = m_pRecord;
    if (!r || !pData || static_cast<std::uint64_t>(offset) + count > r->ElementCount())
        return E_FAIL;
    // Each output matrix is zeroed, then each of the variable's rows is copied into its top-left.
    // For a float3x3, element 1's row 2 starts at store component 9 + 6 = 15 and lands in floats
    // 8..10 of its matrix.
    for (std::uint32_t e = 0; e < count; ++e)
    {
        float* m = pData + e * 16;
        for (int i = 0; i < 16; ++i)
            m[i] = 0.0f;
        for (std::uint32_t row = 0; row < r->Rows; ++row)
            r->Read((offset + e) * r->ComponentsPerElement() + row * r->Columns, m + row * 4, r->Columns);
    }
    return S_OK;
}

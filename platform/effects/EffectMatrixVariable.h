#pragma once
#include "platform/effects/EffectVariable.h"

// Matrices are given row-major (16 floats, rows one after another), as the
// CPU math stores them for row vectors; mul(v, M) in a shader then equals v*M
// on the CPU. Smaller matrices (float4x3, float3x3) take the top-left part.
class EffectMatrixVariable : public EffectVariable
{
public:
    using EffectVariable::EffectVariable;

    HRESULT SetMatrix(const float* pData);
    HRESULT GetMatrix(float* pData) const;
    // count matrices of 16 floats each, into elements offset.. of an array.
    HRESULT SetMatrixArray(const float* pData, std::uint32_t offset, std::uint32_t count);
    HRESULT GetMatrixArray(float* pData, std::uint32_t offset, std::uint32_t count) const;
};

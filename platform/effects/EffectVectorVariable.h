#pragma once
#include "platform/effects/EffectVariable.h"

// A vector setter reads as many components as the variable declares (one to
// four), converting to the declared base type.
class EffectVectorVariable : public EffectVariable
{
public:
    using EffectVariable::EffectVariable;

    HRESULT SetFloatVector(const float* pData);
    HRESULT SetIntVector(const std::int32_t* pData);
    HRESULT SetBoolVector(const bool* pData);
    HRESULT GetFloatVector(float* pData) const;
    // Arrays of vectors: count vectors of the declared size each.
    HRESULT SetFloatVectorArray(const float* pData, std::uint32_t offset, std::uint32_t count);
};

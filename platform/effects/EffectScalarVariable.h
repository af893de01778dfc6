#pragma once
#include "platform/effects/EffectVariable.h"

// Setters convert to the declared base type (bool stores 0 or 1).
class EffectScalarVariable : public EffectVariable
{
public:
    using EffectVariable::EffectVariable;

    HRESULT SetFloat(float value);
    HRESULT SetInt(std::int32_t value);
    HRESULT SetBool(bool value);
    HRESULT GetFloat(float* pValue) const;
    HRESULT GetInt(std::int32_t* pValue) const;
    HRESULT GetBool(bool* pValue) const;
    HRESULT SetFloatArray(const float* pData, std::uint32_t offset, std::uint32_t count);
};

#pragma once
#include "platform/effects/EffectTypes.h"
#include "platform/errors/HResult.h"

class EffectMatrixVariable;
class EffectVectorVariable;
class EffectScalarVariable;
class EffectShaderResourceVariable;
class EffectVariableRecord;

// A global variable of an effect. Lookups never return null: a missing
// variable is an invalid object whose setters do nothing and return E_FAIL,
// so callers may keep the handle and set it freely. Invalid objects are
// process-wide, so a kept invalid handle stays harmless even after its effect
// is gone. Values are stored in the effect and reach the shaders when a pass
// is applied.
class EffectVariable
{
public:
    explicit EffectVariable(EffectVariableRecord* pRecord = nullptr) : m_pRecord(pRecord) {}

    bool IsValid() const { return m_pRecord != nullptr; }
    HRESULT GetDesc(EffectVariableDesc* pDesc) const;

    // Each cast gives an invalid object when the variable is of another kind.
    // Scalars and vectors take each other's setters.
    EffectMatrixVariable* AsMatrix() const;
    EffectVectorVariable* AsVector() const;
    EffectScalarVariable* AsScalar() const;
    EffectShaderResourceVariable* AsShaderResource() const;

    // Parts of struct and array variables, invalid objects when absent: a
    // member of a struct (not of an array of them: take an element first),
    // an element of an array.
    EffectVariable* GetMemberByIndex(std::uint32_t index) const;
    EffectVariable* GetMemberByName(const char* name) const;
    EffectVariable* GetElement(std::uint32_t index) const;

    // Raw bytes in the layout of the declared type. Numeric variables are
    // densely packed (4 bytes per component, matrices row by row as the CPU
    // stores them); structs, and their members and elements, are laid out
    // as a constant buffer holds them (16-byte registers; matrices column
    // by column unless row_major), so a C++ struct written to match the
    // HLSL one goes in as it is.
    HRESULT SetRawValue(const void* pData, std::uint32_t byteOffset, std::uint32_t byteCount);
    HRESULT GetRawValue(void* pData, std::uint32_t byteOffset, std::uint32_t byteCount) const;

protected:
    EffectVariableRecord* m_pRecord;
};

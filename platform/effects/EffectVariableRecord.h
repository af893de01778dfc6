#pragma once
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectVectorVariable.h"
#include "platform/effects/FxDocument.h"

#include <cstdint>
#include <string>
#include <vector>

class EffectData;

// Storage of one effect variable. Numeric values are kept densely: 4 bytes
// per component, a matrix row after row, an array element after element;
// programs repack them into their own layout when a pass is applied.
class EffectVariableRecord
{
public:
    EffectVariableRecord(EffectData& owner, const FxGlobal& global);
    EffectVariableRecord(const EffectVariableRecord&) = delete;
    EffectVariableRecord& operator=(const EffectVariableRecord&) = delete;

    bool IsNumeric() const;
    std::uint32_t ComponentsPerElement() const { return Rows * Columns; }
    std::uint32_t ElementCount() const { return Elements == 0 ? 1 : Elements; }
    void Changed();

    // Writes count components from src (converted from the given base type)
    // starting at component first; false when out of range.
    template <typename T>
    bool Write(std::uint32_t first, const T* src, std::uint32_t count);
    template <typename T>
    bool Read(std::uint32_t first, T* dst, std::uint32_t count) const;

    EffectData& Owner;
    std::string Name;
    std::string Semantic;
    EffectVariableClass Class;
    EffectBaseType Type;
    std::uint32_t Rows;
    std::uint32_t Columns;
    std::uint32_t Elements;
    std::vector<std::uint32_t> Data;
    GpuShaderResourceView* Resource = nullptr;
    // The effect's generation at the last change: programs repack only the
    // variables newer than their last upload.
    std::uint64_t Version = 1;

    EffectVariable Generic;
    EffectMatrixVariable Matrix;
    EffectVectorVariable Vector;
    EffectScalarVariable Scalar;
    EffectShaderResourceVariable ShaderResource;
};

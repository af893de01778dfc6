#pragma once
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectVectorVariable.h"
#include "platform/effects/FxDocument.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EffectData;

// Storage of one effect variable, or a view of a part of one: a member of a
// struct, an element of an array. Numeric variables keep their values
// densely: 4 bytes per component, a matrix row after row, an array element
// after element. Struct variables keep the bytes a constant buffer holds
// (FxPacking), and so do their parts. Programs repack the values into their
// own layout when a pass is applied.
class EffectVariableRecord
{
public:
    EffectVariableRecord(EffectData& owner, const FxGlobal& global);
    // A part of parent, declared as type, whose bytes lie at byteOffset in
    // the store of the variable parent belongs to.
    EffectVariableRecord(EffectVariableRecord& parent, const FxGlobal& type, std::uint32_t byteOffset);
    EffectVariableRecord(const EffectVariableRecord&) = delete;
    EffectVariableRecord& operator=(const EffectVariableRecord&) = delete;

    bool IsNumeric() const;
    bool IsStruct() const { return Class == EffectVariableClass::Struct; }
    std::uint32_t ComponentsPerElement() const { return Rows * Columns; }
    std::uint32_t ElementCount() const { return Elements == 0 ? 1 : Elements; }
    void Changed();

    // Writes count components from src (converted from the given base type)
    // starting at component first; false when out of range.
    template <typename T>
    bool Write(std::uint32_t first, const T* src, std::uint32_t count);
    template <typename T>
    bool Read(std::uint32_t first, T* dst, std::uint32_t count) const;
    // Writes count matrices of 16 floats each (4 x 4, row after row; the
    // variable takes its own rows x columns of each) into elements first..;
    // false when out of range. Floats go in as they are, a row at a time,
    // and a write that changes no bit is no change.
    bool WriteMatrices(std::uint32_t first, const float* src, std::uint32_t count);
    // The variable's bytes [byteOffset, byteOffset + byteCount), in its own
    // layout; false when out of range.
    bool WriteBytes(const void* pData, std::uint32_t byteOffset, std::uint32_t byteCount);
    bool ReadBytes(void* pData, std::uint32_t byteOffset, std::uint32_t byteCount) const;

    // Parts, made when first asked for; null when there is no such part.
    EffectVariableRecord* Member(std::uint32_t index);
    EffectVariableRecord* Member(const std::string& name);
    EffectVariableRecord* Element(std::uint32_t index);

    EffectData& Owner;
    EffectVariableRecord& Root; // the variable whose store holds the bytes
    FxGlobal Declaration;       // the type, with a struct's members
    std::string Name;
    std::string Semantic;
    EffectVariableClass Class;
    EffectBaseType Type;
    std::uint32_t Rows;
    std::uint32_t Columns;
    std::uint32_t Elements;
    std::vector<std::uint32_t> Data; // the store; empty in parts
    GpuShaderResourceView* Resource = nullptr;
    // The effect's generation at the last change: programs repack only the
    // variables newer than their last upload.
    std::uint64_t Version = 1;

    EffectVariable Generic;
    EffectMatrixVariable Matrix;
    EffectVectorVariable Vector;
    EffectScalarVariable Scalar;
    EffectShaderResourceVariable ShaderResource;

private:
    EffectVariableRecord(EffectData& owner, EffectVariableRecord* pRoot, const FxGlobal& type, std::uint32_t byteOffset,
                         bool packed);
    // Where component k (in row-major order, element after element) lies in
    // the store, in words.
    std::uint32_t Word(std::uint32_t k) const;
    std::uint32_t ByteSize() const;
    void ApplyInitializer(const FxGlobal& type, const std::vector<double>& values, std::uint32_t byteOffset,
                          std::size_t& next);

    std::uint32_t m_ByteOffset = 0;
    bool m_Packed = false; // laid out as a constant buffer, else densely
    std::map<std::uint32_t, std::unique_ptr<EffectVariableRecord>> m_Members;
    std::map<std::uint32_t, std::unique_ptr<EffectVariableRecord>> m_Elements;
};

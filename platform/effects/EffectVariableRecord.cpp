/*
 * Stores effect variable values as 32-bit words and maps typed, matrix and raw writes onto them. A
 * root record owns Data. Part records, made by Member and Element, share their root's store and
 * know only a byte offset and a packed flag; Word turns component indices into positions in that
 * store. Each successful write calls Changed, which bumps the owner's generation and stamps it on
 * the root. Encode and Decode convert between double and the bit pattern of the declared base
 * type.
 */
#include "platform/effects/EffectVariableRecord.h"

#include "platform/effects/EffectData.h"
#include "platform/effects/FxPacking.h"

#include <algorithm>
#include <cstring>

namespace
{
// Floats are bit-copied; ints and uints are clamped before the cast; bools become 0 or 1; other
// base types give 0. Example: 3e9 as Int gives 2147483647, and -3.7 as UInt gives 0.
std::uint32_t Encode(EffectBaseType type, double value)
{
    std::uint32_t bits = 0;
    switch (type)
    {
    case EffectBaseType::Float:
    {
        float f = static_cast<float>(value); // a value out of float range becomes infinity
        std::memcpy(&bits, &f, 4);
        break;
    }
    case EffectBaseType::Int:
    {
        // NaN is the only value unequal to itself, so it is caught first and becomes 0. Clamping
        // before static_cast avoids an out-of-range conversion, and the cast truncates toward
        // zero: -2.9 gives -2.
        std::int32_t i = value != value           ? 0
                         : value >= 2147483647.0  ? 2147483647
                         : value <= -2147483648.0 ? -2147483647 - 1
                                                  : static_cast<std::int32_t>(value);
        std::memcpy(&bits, &i, 4);
        break;
    }
    case EffectBaseType::UInt:
        // !(value > 0) catches NaN as well as negatives and zero.
        bits = !(value > 0) ? 0u : value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
        break;
    case EffectBaseType::Bool: bits = value != 0 ? 1u : 0u; break;
    default: break;
    }
    return bits;
}

// The inverse of Encode. UInt and Bool words are returned as their plain unsigned value.
double Decode(EffectBaseType type, std::uint32_t bits)
{
    switch (type)
    {
    case EffectBaseType::Float:
    {
        float f = 0;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    case EffectBaseType::Int:
    {
        std::int32_t i = 0;
        std::memcpy(&i, &bits, 4);
        return i;
    }
    default: return bits;
    }
}
}

namespace
{
// The declaration without what a part does not need.
FxGlobal PartOf(const FxGlobal& type)
{
    FxGlobal part = type;
    part.Initializer.clear();
    part.Semantic.clear();
    return part;
}
}

// A null pRoot makes this record the root, with Root referring to itself. Each typed view gets
// this only when the kind fits: Vector and Scalar for scalars and vectors, Matrix for matrices,
// and ShaderResource only for root textures.
EffectVariableRecord::EffectVariableRecord(EffectData& owner, EffectVariableRecord* pRoot, const FxGlobal& type,
                                           std::uint32_t byteOffset, bool packed)
    : Owner(owner),
      Root(pRoot ? *pRoot : *this),
      Declaration(PartOf(type)),
      Name(type.Name),
      Semantic(pRoot ? std::string() : type.Semantic),
      Class(type.Class),
      Type(type.Base),
      Rows(type.Rows),
      Columns(type.Columns),
      Elements(type.Elements),
      Generic(this),
      Matrix(type.Class == EffectVariableClass::Matrix ? this : nullptr),
      Vector(IsNumeric() && type.Class != EffectVariableClass::Matrix ? this : nullptr),
      Scalar(IsNumeric() && type.Class != EffectVariableClass::Matrix ? this : nullptr),
      ShaderResource(!pRoot && type.Class == EffectVariableClass::Texture ? this : nullptr),
      m_ByteOffset(byteOffset),
      m_Packed(packed)
{
}

// A root struct uses constant-buffer packing; every other root is dense.
EffectVariableRecord::EffectVariableRecord(EffectData& owner, const FxGlobal& g)
    : EffectVariableRecord(owner, nullptr, g, 0, g.Class == EffectVariableClass::Struct)
{
    if (IsStruct())
    {
        // The packed size in bytes, rounded up to whole words: 20 bytes gives 5 words.
        Data.assign((FxPacking::Size(g) + 3) / 4, 0u);
        std::size_t next = 0;
        // next counts the literals consumed so far across all nested members.
        ApplyInitializer(g, g.Initializer, 0, next);
    }
    else if (IsNumeric())
    {
        Data.assign(static_cast<std::size_t>(ComponentsPerElement()) * ElementCount(), 0u);
        // Initial values from the declaration; the shader compiler drops them.
        std::size_t n = std::min(Data.size(), g.Initializer.size());
        for (std::size_t i = 0; i < n; ++i)
            Data[i] = Encode(Type, g.Initializer[i]);
        // A single value initialises every component ("float3 c = 1;").
        if (g.Initializer.size() == 1 && Elements == 0)
            for (std::uint32_t& d : Data)
                d = Data[0];
    }
}

// Uses parent.Root rather than parent, since parent may itself be a part; the packed flag is
// inherited so offsets keep the parent's layout.
EffectVariableRecord::EffectVariableRecord(EffectVariableRecord& parent, const FxGlobal& type, std::uint32_t byteOffset)
    : EffectVariableRecord(parent.Owner, &parent.Root, type, byteOffset, parent.m_Packed)
{
}

// The literal values of a struct's declaration, member after member.
void EffectVariableRecord::ApplyInitializer(const FxGlobal& type, const std::vector<double>& values,
                                            std::uint32_t byteOffset, std::size_t& next)
{
    // A non-array counts as one element. The function stops as soon as the literals run out. A
    // word that falls outside Data is skipped, but it still consumes a literal, which keeps the
    // following values aligned with their members.
    for (std::uint32_t e = 0; e < std::max(1u, type.Elements); ++e)
    {
        const std::uint32_t base = byteOffset + e * FxPacking::Stride(type);
        if (type.Class == EffectVariableClass::Struct)
        {
            for (const FxGlobal& m : type.Members)
                ApplyInitializer(m, values, base + m.Offset, next);
            continue;
        }
        for (std::uint32_t r = 0; r < type.Rows; ++r)
            for (std::uint32_t c = 0; c < type.Columns; ++c)
            {
                const std::uint32_t w = (base + FxPacking::ComponentOffset(type, r, c)) / 4;
                if (next >= values.size())
                    return;
                if (w < Data.size())
                    Data[w] = Encode(type.Base, values[next]);
                ++next;
            }
    }
}

bool EffectVariableRecord::IsNumeric() const
{
    return Class == EffectVariableClass::Scalar || Class == EffectVariableClass::Vector ||
           Class == EffectVariableClass::Matrix;
}

// The generation is shared across the owner, so versions order every change in the effect; the
// stamp goes on the root because only roots hold a store.
void EffectVariableRecord::Changed() { Root.Version = ++Owner.Generation; }

// Dense layout is contiguous from m_ByteOffset. Packed layout splits k into an element and a
// row/column within it: for a packed float3 array, k = 4 gives element 1, row 0, column 1.
std::uint32_t EffectVariableRecord::Word(std::uint32_t k) const
{
    if (!m_Packed)
        return m_ByteOffset / 4 + k;
    const std::uint32_t perElement = std::max(1u, ComponentsPerElement());
    const std::uint32_t e = k / perElement, rc = k % perElement;
    return (m_ByteOffset + e * FxPacking::Stride(Declaration) +
            FxPacking::ComponentOffset(Declaration, rc / std::max(1u, Columns), rc % std::max(1u, Columns))) /
           4;
}

// Packed records report their constant-buffer size; a dense root reports its whole store; a dense
// part reports components times elements times 4.
std::uint32_t EffectVariableRecord::ByteSize() const
{
    if (m_Packed)
        return FxPacking::Size(Declaration);
    if (&Root == this)
        return static_cast<std::uint32_t>(Data.size() * 4);
    return ComponentsPerElement() * ElementCount() * 4;
}

template <typename T>
bool EffectVariableRecord::Write(std::uint32_t first, const T* src, std::uint32_t count)
{
    // The range is checked in 64 bits so first + count cannot wrap. Example: an array of two
    // float4 holds 8 components, so first 6 with count 3 fails.
    if (!src || !IsNumeric() ||
        static_cast<std::uint64_t>(first) + count > static_cast<std::uint64_t>(ComponentsPerElement()) * ElementCount())
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint32_t w = Word(first + i);
        // Words past the store are skipped silently; the write still counts as a change.
        if (w < Root.Data.size())
            Root.Data[w] = Encode(Type, static_cast<double>(src[i]));
    }
    // The version is bumped even when the values are equal, unlike the fast path of WriteMatrices.
    Changed();
    return true;
}

// The source always steps 16 floats per matrix and 4 per row, whatever the declared size: a
// float2x3 takes the first 3 floats of the first 2 rows.
bool EffectVariableRecord::WriteMatrices(std::uint32_t first, const float* src, std::uint32_t count)
{
    if (!src || !IsNumeric() || static_cast<std::uint64_t>(first) + count > ElementCount())
        return false;
    const std::uint32_t perElement = ComponentsPerElement();
    const std::size_t at = m_ByteOffset / 4 + static_cast<std::size_t>(first) * perElement;
    // Non-float types, packed layouts, and dense ranges that would overrun the store go through
    // Write row by row, which converts each value and places it through Word.
    if (Type != EffectBaseType::Float || m_Packed ||
        at + static_cast<std::size_t>(count) * perElement > Root.Data.size())
    {
        // Converted, component by component.
        for (std::uint32_t e = 0; e < count; ++e)
            for (std::uint32_t row = 0; row < Rows; ++row)
                if (!Write((first + e) * perElement + row * Columns, src + e * 16 + row * 4, Columns))
                    return false;
        return true;
    }
    std::uint32_t* dst = Root.Data.data() + at;
    bool changed = false;
    for (std::uint32_t e = 0; e < count; ++e)
        for (std::uint32_t row = 0; row < Rows; ++row)
        {
            std::uint32_t* to = dst + e * perElement + row * Columns;
            const float* from = src + e * 16 + row * 4;
            for (std::uint32_t c = 0; c < Columns; ++c)
            {
                std::uint32_t bits = 0;
                std::memcpy(&bits, from + c, 4);
                // Tracks whether any bit differs, so a repeated identical upload leaves the
                // version alone.
                changed = changed || to[c] != bits;
                to[c] = bits;
            }
        }
    if (changed)
        Changed();
    return true;
}

template <typename T>
bool EffectVariableRecord::Read(std::uint32_t first, T* dst, std::uint32_t count) const
{
    if (!dst || !IsNumeric() ||
        static_cast<std::uint64_t>(first) + count > static_cast<std::uint64_t>(ComponentsPerElement()) * ElementCount())
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint32_t w = Word(first + i);
        // Words past the store read as 0.
        dst[i] = static_cast<T>(Decode(Type, w < Root.Data.size() ? Root.Data[w] : 0u));
    }
    return true;
}

bool EffectVariableRecord::WriteBytes(const void* pData, std::uint32_t byteOffset, std::uint32_t byteCount)
{
    // at is the absolute byte position in the root's store. The range must fit both the variable's
    // own size and the store. The bytes are copied without conversion and always count as a
    // change.
    const std::uint64_t at = static_cast<std::uint64_t>(m_ByteOffset) + byteOffset;
    if (!pData || !(IsNumeric() || IsStruct()) || static_cast<std::uint64_t>(byteOffset) + byteCount > ByteSize() ||
        at + byteCount > Root.Data.size() * 4)
        return false;
    std::memcpy(reinterpret_cast<char*>(Root.Data.data()) + at, pData, byteCount);
    Changed();
    return true;
}

bool EffectVariableRecord::ReadBytes(void* pData, std::uint32_t byteOffset, std::uint32_t byteCount) const
{
    const std::uint64_t at = static_cast<std::uint64_t>(m_ByteOffset) + byteOffset;
    if (!pData || !(IsNumeric() || IsStruct()) || static_cast<std::uint64_t>(byteOffset) + byteCount > ByteSize() ||
        at + byteCount > Root.Data.size() * 4)
        return false;
    std::memcpy(pData, reinterpret_cast<const char*>(Root.Data.data()) + at, byteCount);
    return true;
}

EffectVariableRecord* EffectVariableRecord::Member(std::uint32_t index)
{
    // Members exist only on a non-array struct; an array of structs needs Element first.
    if (!IsStruct() || Elements != 0 || index >= Declaration.Members.size())
        return nullptr;
    // Parts are created once and kept for the record's lifetime, so returned pointers stay stable
    // across calls.
    std::unique_ptr<EffectVariableRecord>& part = m_Members[index];
    if (!part)
    {
        const FxGlobal& m = Declaration.Members[index];
        part = std::make_unique<EffectVariableRecord>(*this, m, m_ByteOffset + m.Offset);
    }
    return part.get();
}

EffectVariableRecord* EffectVariableRecord::Member(const std::string& name)
{
    for (std::size_t i = 0; i < Declaration.Members.size(); ++i)
        if (Declaration.Members[i].Name == name)
            return Member(static_cast<std::uint32_t>(i));
    return nullptr;
}

EffectVariableRecord* EffectVariableRecord::Element(std::uint32_t index)
{
    if (!(IsNumeric() || IsStruct()) || index >= Elements)
        return nullptr;
    std::unique_ptr<EffectVariableRecord>& part = m_Elements[index];
    if (!part)
    {
        FxGlobal one = Declaration;
        one.Elements = 0;
        // Packed arrays step by the constant-buffer stride; dense arrays lie back to back, so a
        // dense float3 element is 12 bytes.
        const std::uint32_t stride = m_Packed ? FxPacking::Stride(Declaration) : ComponentsPerElement() * 4;
        part = std::make_unique<EffectVariableRecord>(*this, one, m_ByteOffset + index * stride);
    }
    return part.get();
}

// Write and Read are defined in this file, so other files can link only to these float, int32 and
// bool instantiations.
template bool EffectVariableRecord::Write<float>(std::uint32_t, const float*, std::uint32_t);
template bool EffectVariableRecord::Write<std::int32_t>(std::uint32_t, const std::int32_t*, std::uint32_t);
template bool EffectVariableRecord::Write<bool>(std::uint32_t, const bool*, std::uint32_t);
template bool EffectVariableRecord::Read<float>(std::uint32_t, float*, std::uint32_t) const;
template bool EffectVariableRecord::Read<std::int32_t>(std::uint32_t, std::int32_t*, std::uint32_t) const;
template bool EffectVariableRecord::Read<bool>(std::uint32_t, bool*, std::uint32_t) const;

#include "platform/effects/EffectVariableRecord.h"

#include "platform/effects/EffectData.h"

#include <cstring>

namespace
{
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
        std::int32_t i = value != value           ? 0
                         : value >= 2147483647.0  ? 2147483647
                         : value <= -2147483648.0 ? -2147483647 - 1
                                                  : static_cast<std::int32_t>(value);
        std::memcpy(&bits, &i, 4);
        break;
    }
    case EffectBaseType::UInt:
        bits = !(value > 0) ? 0u : value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
        break;
    case EffectBaseType::Bool: bits = value != 0 ? 1u : 0u; break;
    default: break;
    }
    return bits;
}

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

EffectVariableRecord::EffectVariableRecord(EffectData& owner, const FxGlobal& g)
    : Owner(owner),
      Name(g.Name),
      Semantic(g.Semantic),
      Class(g.Class),
      Type(g.Base),
      Rows(g.Rows),
      Columns(g.Columns),
      Elements(g.Elements),
      Generic(this),
      Matrix(g.Class == EffectVariableClass::Matrix ? this : nullptr),
      Vector(IsNumeric() && g.Class != EffectVariableClass::Matrix ? this : nullptr),
      Scalar(IsNumeric() && g.Class != EffectVariableClass::Matrix ? this : nullptr),
      ShaderResource(g.Class == EffectVariableClass::Texture ? this : nullptr)
{
    if (IsNumeric())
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

bool EffectVariableRecord::IsNumeric() const
{
    return Class == EffectVariableClass::Scalar || Class == EffectVariableClass::Vector ||
           Class == EffectVariableClass::Matrix;
}

void EffectVariableRecord::Changed() { Version = ++Owner.Generation; }

template <typename T>
bool EffectVariableRecord::Write(std::uint32_t first, const T* src, std::uint32_t count)
{
    if (!src || static_cast<std::size_t>(first) + count > Data.size())
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        Data[first + i] = Encode(Type, static_cast<double>(src[i]));
    Changed();
    return true;
}

template <typename T>
bool EffectVariableRecord::Read(std::uint32_t first, T* dst, std::uint32_t count) const
{
    if (!dst || static_cast<std::size_t>(first) + count > Data.size())
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        dst[i] = static_cast<T>(Decode(Type, Data[first + i]));
    return true;
}

template bool EffectVariableRecord::Write<float>(std::uint32_t, const float*, std::uint32_t);
template bool EffectVariableRecord::Write<std::int32_t>(std::uint32_t, const std::int32_t*, std::uint32_t);
template bool EffectVariableRecord::Write<bool>(std::uint32_t, const bool*, std::uint32_t);
template bool EffectVariableRecord::Read<float>(std::uint32_t, float*, std::uint32_t) const;
template bool EffectVariableRecord::Read<std::int32_t>(std::uint32_t, std::int32_t*, std::uint32_t) const;
template bool EffectVariableRecord::Read<bool>(std::uint32_t, bool*, std::uint32_t) const;

/*
 * Computes constant-buffer sizes and offsets of FxGlobal values: ElementSize, Stride and Size
 * build on one another, Place assigns member offsets from those sizes, and Fits checks that a
 * placed struct keeps its members inside its own bytes and within the fixed bounds before anything
 * walks it.
 */
#include "platform/effects/FxPacking.h"

#include <algorithm>

namespace
{
constexpr std::uint64_t kRegister = 16;

std::uint64_t RoundUp(std::uint64_t bytes) { return (bytes + kRegister - 1) / kRegister * kRegister; }

// Sizes are summed in 64 bits and saturate here, so a huge array count cannot wrap around.
std::uint32_t Clamp(std::uint64_t bytes) { return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, ~0u)); }

bool StartsRegister(const FxGlobal& g)
{
    return g.Elements > 0 || g.Class == EffectVariableClass::Struct || g.Class == EffectVariableClass::Matrix;
}
}

std::uint32_t FxPacking::ElementSize(const FxGlobal& g)
{
    switch (g.Class)
    {
    case EffectVariableClass::Scalar:
    case EffectVariableClass::Vector: return 4 * g.Columns;
    case EffectVariableClass::Matrix:
    {
        // A register per row when row-major, per column otherwise.
        const std::uint32_t registers = g.RowMajor ? g.Rows : g.Columns;
        const std::uint32_t components = g.RowMajor ? g.Columns : g.Rows;
        // The last register holds only the used components: a column-major float3x4 takes four
        // registers of three floats, 3 * 16 + 12 = 60 bytes.
        return registers == 0 ? 0 : (registers - 1) * 16 + components * 4;
    }
    case EffectVariableClass::Struct:
    {
        std::uint64_t end = 0;
        for (const FxGlobal& m : g.Members)
            end = std::max<std::uint64_t>(end, static_cast<std::uint64_t>(m.Offset) + Size(m));
        return Clamp(end);
    }
    default: return 0;
    }
}

std::uint32_t FxPacking::Stride(const FxGlobal& g) { return Clamp(RoundUp(ElementSize(g))); }

std::uint32_t FxPacking::Size(const FxGlobal& g)
{
    if (g.Elements == 0)
        return ElementSize(g);
    // Every element but the last takes a whole stride: float2[3] is 2 * 16 + 8 = 40 bytes.
    return Clamp(static_cast<std::uint64_t>(g.Elements - 1) * Stride(g) + ElementSize(g));
}

std::uint32_t FxPacking::ComponentOffset(const FxGlobal& g, std::uint32_t row, std::uint32_t column)
{
    if (g.Class != EffectVariableClass::Matrix)
        return 4 * column;
    return g.RowMajor ? 16 * row + 4 * column : 16 * column + 4 * row;
}

void FxPacking::Place(std::vector<FxGlobal>& members)
{
    std::uint64_t at = 0;
    bool afterStruct = false;
    for (FxGlobal& m : members)
    {
        const std::uint64_t size = Size(m);
        // A value moves to the next register when it must start one or would cross a boundary:
        // after a float3 at 0, a float fits at 12, but a float2 at 12 goes to 16.
        if (StartsRegister(m) || afterStruct || at % kRegister + size > kRegister)
            at = RoundUp(at);
        m.Offset = Clamp(at);
        at += size;
        afterStruct = m.Class == EffectVariableClass::Struct;
    }
}

bool FxPacking::Fits(const FxGlobal& g, int depth)
{
    if (g.Class != EffectVariableClass::Struct || depth >= kMaxDepth || g.Members.empty() || Size(g) > kMaxSize)
        return false;
    for (const FxGlobal& m : g.Members)
    {
        const bool numeric = m.Class == EffectVariableClass::Scalar || m.Class == EffectVariableClass::Vector ||
                             m.Class == EffectVariableClass::Matrix;
        const bool shaped = numeric
                                ? m.Members.empty() && m.Rows >= 1 && m.Rows <= 4 && m.Columns >= 1 && m.Columns <= 4
                                : Fits(m, depth + 1);
        // Members are checked against the struct's own extent, not its rounded stride.
        if (!shaped || static_cast<std::uint64_t>(m.Offset) + Size(m) > ElementSize(g))
            return false;
    }
    return true;
}

#pragma once
#include "platform/effects/FxDocument.h"

#include <cstdint>
#include <vector>

// Sizes and offsets of values as HLSL packs constant buffers, the layout
// the raw bytes of a struct variable have: 16-byte registers, and a value
// never straddles two; structs, arrays and matrices start on a register,
// each array element on its own; the value after a struct starts on a new
// register; the last register of a value is not padded.
class FxPacking
{
public:
    // Bytes of one element: a whole struct, or a matrix's registers.
    static std::uint32_t ElementSize(const FxGlobal& g);
    // From one array element to the next.
    static std::uint32_t Stride(const FxGlobal& g);
    // Of the whole value, all its elements.
    static std::uint32_t Size(const FxGlobal& g);
    // Where component (row, column) of a numeric element lies in it.
    static std::uint32_t ComponentOffset(const FxGlobal& g, std::uint32_t row, std::uint32_t column);
    // Gives each member its offset in the struct.
    static void Place(std::vector<FxGlobal>& members);
    // Values are bounded like a constant buffer (64 KB) and struct nesting
    // is bounded, so that sizes and walks over them stay small.
    static constexpr std::uint32_t kMaxSize = 65536;
    static constexpr int kMaxDepth = 8;
    // True when g is a struct of numeric and struct members that lie
    // inside it, within the bounds: what every walk over its bytes relies on.
    static bool Fits(const FxGlobal& g, int depth = 0);
};

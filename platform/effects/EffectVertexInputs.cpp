/*
 * Each semantic owns Count consecutive locations starting at First, so TEXCOORD index 2 gives 6.
 * Index 4 of TEXCOORD, or a name not in the table, gives -1. The name comparison is
 * case-sensitive, and BLENDWEIGHT and BLENDWEIGHTS share location 11.
 */
#include "platform/effects/EffectVertexInputs.h"

int EffectVertexInputLocation(const std::string& semantic, std::uint32_t index)
{
    struct Entry
    {
        const char* Name;
        int First;
        std::uint32_t Count;
    };
    static constexpr Entry table[] = {
        {"POSITION", 0, 1},     {"NORMAL", 1, 1},       {"COLOR", 2, 2},        {"TEXCOORD", 4, 4},
        {"TANGENT", 8, 1},      {"BINORMAL", 9, 1},     {"BLENDINDICES", 10, 1}, {"BLENDWEIGHTS", 11, 1},
        {"BLENDWEIGHT", 11, 1},
    };
    for (const Entry& e : table)
        if (semantic == e.Name && index < e.Count)
            return e.First + static_cast<int>(index);
    return -1;
}

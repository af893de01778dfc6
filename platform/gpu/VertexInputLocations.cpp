/*
 * Maps a semantic and index to a fixed attribute location. A null, empty or SV_ name gives -1, a
 * listed name within its index count gives its base plus the index, and anything else gets the
 * spare location.
 */
#include "platform/gpu/VertexInputLocations.h"

#include <strings.h>

int GpuVertexInputLocation(const char* semanticName, std::uint32_t semanticIndex)
{
    if (!semanticName || !*semanticName)
        return -1;
    if (strncasecmp(semanticName, "SV_", 3) == 0)
        return -1;
    struct Entry
    {
        const char* Name;
        int Location;
        std::uint32_t Count;
    };
    static const Entry table[] = {
        {"POSITION", 0, 1},      {"NORMAL", 1, 1},       {"COLOR", 2, 1},
        {"TEXCOORD", 3, 8},      {"BINORMAL", 11, 1},    {"TANGENT", 12, 1},
        {"BLENDINDICES", 13, 1}, {"BLENDWEIGHT", 14, 1}, {"BLENDWEIGHTS", 14, 1},
    };
    // TEXCOORD5 gives 3+5 = 8, while TEXCOORD8 fails the count check and falls through to 15.
    for (const Entry& entry : table)
        if (strcasecmp(semanticName, entry.Name) == 0 && semanticIndex < entry.Count)
            return entry.Location + static_cast<int>(semanticIndex);
    return GpuVertexInputSpareLocation;
}

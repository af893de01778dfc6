/*
 * Builds the place and description that messages from the compilers behind the front end are
 * prefixed with. OfStage takes the file and line from the shader reference of one stage. OfPass
 * takes them from the first shader the pass sets, in vertex, geometry, pixel order, and lists
 * every entry point it sets. Error then formats the message from that place.
 */
#include "platform/effects/FxStagePlace.h"

namespace
{
const char* kStageNames[3] = {"vertex", "geometry", "pixel"};

// An empty name falls back to the index: a pass with no name at index 2 gives "pass 2", one named
// P0 gives "pass 'P0'".
std::string Named(const char* kind, const std::string& name, std::size_t index)
{
    // Appended: a literal before a temporary string makes GCC 12 warn
    // falsely of an overlapping copy (-Wrestrict).
    std::string named(kind);
    if (name.empty())
        named.append(" ").append(std::to_string(index));
    else
        named.append(" '").append(name).append("'");
    return named;
}

std::string PassOf(const FxTechnique& t, std::size_t technique, const FxPass& p, std::size_t pass)
{
    return Named("pass", p.Name, pass) + " of " + Named("technique", t.Name, technique);
}
}

std::string FxStagePlace::Error(const std::string& text) const
{
    std::string line = File + "(" + std::to_string(Line) + "): error: " + What + ": " + text;
    // Trailing newlines are stripped from the message, which ends with text, so the result ends in
    // exactly one.
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line + "\n";
}

FxStagePlace FxStagePlace::OfStage(const FxTechnique& t, std::size_t technique, const FxPass& p, std::size_t pass,
                                   FxStage stage)
{
    // The same index picks the name from kStageNames, so the order of FxStage must match that
    // array.
    const FxShaderRef& ref = p.Shaders[static_cast<int>(stage)];
    return {ref.File, ref.Line,
            std::string(kStageNames[static_cast<int>(stage)]) + " shader '" + ref.Entry + "' of " +
                PassOf(t, technique, p, pass)};
}

FxStagePlace FxStagePlace::OfPass(const FxTechnique& t, std::size_t technique, const FxPass& p, std::size_t pass)
{
    FxStagePlace place;
    std::string shaders;
    // If no stage is set, File stays empty, Line stays 0 and What gets no parenthesis.
    for (int s = 0; s < 3; ++s)
    {
        const FxShaderRef& ref = p.Shaders[s];
        if (!ref.Set)
            continue;
        if (place.File.empty())
        {
            place.File = ref.File;
            place.Line = ref.Line;
        }
        // For example, "pass 'P0' of technique 'T' (vertex shader 'VS', pixel shader 'PS')".
        shaders += std::string(shaders.empty() ? "" : ", ") + kStageNames[s] + " shader '" + ref.Entry + "'";
    }
    place.What = PassOf(t, technique, p, pass) + (shaders.empty() ? "" : " (" + shaders + ")");
    return place;
}

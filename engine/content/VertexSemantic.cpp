/*
 * Converts between single vertex semantic flags and their names. GetName looks a flag up in a map
 * built once; FromName scans a fixed list for an exact match.
 */
#include "engine/content/VertexSemantic.h"

#include <map>

namespace
{
const std::map<std::uint32_t, std::wstring>& NameTable()
{
    static const std::map<std::uint32_t, std::wstring> table = {
        {VertexSemantic::POSITION, L"POSITION"},
        {VertexSemantic::NORMAL, L"NORMAL"},
        {VertexSemantic::COLOR, L"COLOR"},
        {VertexSemantic::TEXCOORD, L"TEXCOORD"},
        {VertexSemantic::BINORMAL, L"BINORMAL"},
        {VertexSemantic::TANGENT, L"TANGENT"},
        {VertexSemantic::BLENDINDICES, L"BLENDINDICES"},
        {VertexSemantic::BLENDWEIGHTS, L"BLENDWEIGHTS"},
    };
    return table;
}
}

const std::wstring& VertexSemantic::GetName(std::uint32_t flag)
{
    // The result is returned by reference, so a miss needs a static empty string that outlives the
    // call.
    static const std::wstring empty;
    const auto found = NameTable().find(flag);
    // A combined value such as POSITION | NORMAL (3) is not in the table and gets the empty name.
    return found == NameTable().end() ? empty : found->second;
}

std::uint32_t VertexSemantic::FromName(const std::string& semanticName)
{
    static const std::pair<const char*, std::uint32_t> order[] = {
        {"POSITION", POSITION},
        {"NORMAL", NORMAL},
        {"COLOR", COLOR},
        {"TEXCOORD", TEXCOORD},
        {"TANGENT", TANGENT},
        {"BINORMAL", BINORMAL},
        {"BLENDINDICES", BLENDINDICES},
        {"BLENDWEIGHTS", BLENDWEIGHTS},
    };
    for (const auto& [name, flag] : order)
        if (semanticName == name)
            return flag;
    return 0;
}

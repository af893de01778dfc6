#pragma once
#include "platform/effects/EffectTypes.h"
#include "platform/effects/FxDocument.h"
#include "platform/effects/FxStagePlace.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One member of a uniform block as laid out in memory.
struct SpirvMember
{
    std::string Name;
    std::uint32_t Offset = 0;
    EffectBaseType Type = EffectBaseType::Float;
    std::uint32_t VecSize = 1; // components per column
    std::uint32_t Columns = 1; // > 1: a matrix
    std::uint32_t ArraySize = 0;
    std::uint32_t ArrayStride = 0;
    std::uint32_t MatrixStride = 0;
    bool RowMajor = false;
    bool Supported = true; // false for what we don't write: arrays of arrays, other base types
    // A struct (Type None): its members, offsets counted from its start.
    std::vector<SpirvMember> Members;
};

// A uniform block (the effect's globals), at binding 0. A block of floats
// only (struct members included) is flattened to a plain "uniform vec4 Name[...]" holding the same
// bytes: updating plain uniforms is far cheaper than rebinding a buffer
// range per draw.
struct SpirvBlock
{
    std::uint32_t Size = 0;
    std::vector<SpirvMember> Members;
    bool Flattened = false;
    std::string UniformName; // the vec4 array, when flattened
    // Byte ranges [first, end) of the members this stage reads.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ActiveRanges;
};

struct SpirvSampler
{
    std::string Texture;
    std::string Sampler; // empty: a fetch with no sampler state
    int Unit = 0;
};

// A vertex shader input: the GL attribute that the program binds to the
// location its semantic is given. A matrix or an array takes Count
// consecutive locations.
struct SpirvVertexInput
{
    std::string Semantic; // normalised: "TEXCOORD"
    std::uint32_t Index = 0;
    std::uint32_t Count = 1;
    std::string Name; // in the GLSL
};

struct SpirvStage
{
    std::string Glsl;
    std::vector<SpirvBlock> Blocks;
    std::vector<SpirvSampler> Samplers;
    std::vector<SpirvVertexInput> VertexInputs;
    std::uint32_t ClipDistances = 0; // written by this stage
};

// Tables shared by all stages of one effect, so that stages agree on varying
// locations and texture units.
struct SpirvBindings
{
    std::map<std::string, int> Varyings;                             // normalised semantic -> location
    std::map<std::pair<std::string, std::string>, int> TextureUnits; // (texture, sampler) -> unit
};

// SPIR-V to GLSL 4.50 with SPIRV-Cross, and the reflection the effect needs.
class SpirvTranslator
{
public:
    // Messages name the place of the shader.
    static bool Translate(const std::vector<std::uint32_t>& spirv, FxStage stage, const FxStagePlace& place,
                          SpirvBindings& bindings, SpirvStage& out, std::string& errors);
    // "TEXCOORD" -> ("TEXCOORD", 0), "texcoord3" -> ("TEXCOORD", 3).
    static std::pair<std::string, std::uint32_t> SplitSemantic(const std::string& semantic);
};

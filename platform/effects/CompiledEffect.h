#pragma once
#include "platform/effects/EffectTypes.h"
#include "platform/effects/FxDocument.h"
#include "platform/effects/SpirvTranslator.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One element of a pass's vertex input signature. Group numbers the vertex
// input it belongs to: the rows of a matrix share one and need consecutive
// attribute locations.
struct CompiledInput
{
    std::string SemanticName;
    std::uint32_t SemanticIndex = 0;
    std::uint8_t Mask = 0;
    EffectComponentType ComponentType = EffectComponentType::Unknown;
    std::uint32_t Group = 0;
};

struct CompiledPass
{
    int Stages[3] = {-1, -1, -1}; // into CompiledEffect::Stages, by FxStage
    std::vector<CompiledInput> Inputs;
};

// An effect after the shader compilers and before the GPU: everything the
// effect needs from its file, in a form that crosses a process boundary and
// the disk cache. Only plain data: the GL objects are made from it later.
struct CompiledEffect
{
    FxDocument Document;                           // its HLSL, structs and functions dropped
    std::vector<std::vector<CompiledPass>> Passes; // [technique][pass], as in Document.Techniques
    std::vector<SpirvStage> Stages;
    // The files the effect included, with the hash of what was read ("" for
    // a path that named no file then, and must not name one now).
    std::vector<std::pair<std::string, std::string>> Includes;
    std::string Warnings; // about its includes and its code, shown whenever it is loaded
};

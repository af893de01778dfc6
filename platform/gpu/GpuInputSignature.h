#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class GpuRegisterComponentType : std::uint32_t
{
    Unknown = 0,
    UInt32 = 1,
    SInt32 = 2,
    Float32 = 3,
};

// One vertex-shader input as reflection sees it.
struct GpuSignatureParameter
{
    std::string SemanticName;
    std::uint32_t SemanticIndex = 0;
    std::uint32_t Register = 0;
    std::uint8_t Mask = 0xF; // components used: bit 0 x .. bit 3 w
    GpuRegisterComponentType ComponentType = GpuRegisterComponentType::Float32;
    // Where the program reads it; -1: at its semantic's own location.
    int Location = -1;
};

// The vertex inputs of a pass's vertex shader, filled by the effects layer;
// CreateInputLayout checks a layout against it.
struct GpuInputSignature
{
    std::vector<GpuSignatureParameter> Parameters;
};

#pragma once
#include <cstdint>

class GpuShaderResourceView;
struct GpuInputSignature;

// Descriptions returned by the effect objects. Strings point into the effect
// and live as long as it does.

struct EffectDesc
{
    std::uint32_t Techniques = 0;
    std::uint32_t GlobalVariables = 0;
};

struct EffectTechniqueDesc
{
    const char* Name = nullptr;
    std::uint32_t Passes = 0;
};

struct EffectPassDesc
{
    const char* Name = nullptr;
    // The vertex shader's input signature, for creating input layouts that
    // fit this pass (null when the pass has no vertex shader).
    const GpuInputSignature* pIAInputSignature = nullptr;
    std::uint32_t StencilRef = 0;
    std::uint32_t SampleMask = 0xFFFFFFFFu;
    float BlendFactor[4] = {0, 0, 0, 0};
};

struct EffectShaderDesc
{
    std::uint32_t NumInputSignatureEntries = 0;
};

// Component types of signature elements, with the numbering the engine
// expects (0 unknown, 1 uint32, 2 sint32, 3 float32).
enum class EffectComponentType : std::uint32_t
{
    Unknown = 0,
    UInt32 = 1,
    SInt32 = 2,
    Float32 = 3,
};

// One element of a vertex shader's input signature. Mask has bit 0 for x,
// bit 1 for y, bit 2 for z, bit 3 for w.
struct EffectSignatureElement
{
    const char* SemanticName = nullptr;
    std::uint32_t SemanticIndex = 0;
    std::uint32_t Register = 0;
    EffectComponentType ComponentType = EffectComponentType::Unknown;
    std::uint8_t Mask = 0;
};

enum class EffectVariableClass : std::uint32_t
{
    Scalar,
    Vector,
    Matrix,
    Texture,
    Sampler,
    Other,
    Struct,
};

enum class EffectBaseType : std::uint32_t
{
    Float,
    Int,
    UInt,
    Bool,
    None,
};

struct EffectVariableDesc
{
    const char* Name = nullptr;
    const char* Semantic = nullptr; // null when the variable has none
    EffectVariableClass Class = EffectVariableClass::Other;
    EffectBaseType Type = EffectBaseType::None;
    std::uint32_t Rows = 0;     // 1 for scalars and vectors
    std::uint32_t Columns = 0;  // components of a vector
    std::uint32_t Elements = 0; // 0 when not an array
    std::uint32_t Members = 0;  // of a struct
};

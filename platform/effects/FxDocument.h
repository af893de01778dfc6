#pragma once
#include "platform/effects/EffectTypes.h"
#include "platform/effects/FxStateDescs.h"

#include <map>
#include <string>
#include <vector>

// What the effect parser finds in a preprocessed effect file, besides the
// HLSL it hands to the shader compiler.

enum class FxStage
{
    Vertex,
    Geometry,
    Pixel,
};

struct FxShaderRef
{
    bool Set = false; // false: the pass names no shader (or NULL) for the stage
    std::string Profile;
    std::string Entry;
    // Arguments of the entry point as written, bound in order to its
    // uniform parameters: PS(true) specialises PS for one pass.
    std::vector<std::string> Args;
    int Line = 0;
    std::string File;
};

struct FxPass
{
    std::string Name;
    FxShaderRef Shaders[3]; // by FxStage
    std::string Rasterizer; // state-object names; empty: not set
    std::string Blend;
    std::string DepthStencil;
    float BlendFactor[4] = {0, 0, 0, 0};
    std::uint32_t SampleMask = 0xFFFFFFFFu;
    std::uint32_t StencilRef = 0;
};

struct FxTechnique
{
    std::string Name;
    std::string Group; // the fxgroup that holds it; empty: none
    std::vector<FxPass> Passes;
};

struct FxGlobal
{
    std::string Name;
    std::string Semantic;
    std::string TypeName;
    EffectVariableClass Class = EffectVariableClass::Other;
    EffectBaseType Base = EffectBaseType::None;
    std::uint32_t Rows = 0;
    std::uint32_t Columns = 0;
    std::uint32_t Elements = 0;
    std::vector<double> Initializer; // literal values in declaration order
    // Of a struct (class Struct): its members, each at its byte offset in
    // the struct as constant buffers pack it (FxPacking).
    std::vector<FxGlobal> Members;
    std::uint32_t Offset = 0; // of a member, in its struct
    bool RowMajor = false;    // a matrix member kept row by row (else column by column)
};

// A struct member or function parameter with its semantic.
struct FxField
{
    std::string Type;
    std::string Name;
    std::string Semantic;
    std::uint32_t ArraySize = 0;
    bool Out = false;      // out or inout parameter
    bool In = true;        // false for a pure out parameter
    bool Uniform = false;  // a uniform parameter: set by the pass, not fed per vertex
    bool RowMajor = false; // a matrix laid out row by row (row_major, or the pack_matrix default)
    // The declaration as written, and where its type and semantic sit in it
    // (npos: no semantic), so generated code can restate it with changes.
    std::string Text;
    std::size_t TypeAt = std::string::npos;
    std::size_t SemanticAt = std::string::npos;
};

struct FxFunction
{
    std::vector<FxField> Params;
    std::string ReturnType; // as written, with its modifiers
    std::string Semantic;   // of the return value; empty: none
    std::string Attributes; // [maxvertexcount(3)] and the like, as written
    int Line = 0;
    std::string File; // where it is written (an include's name after #line)
};

struct FxDocument
{
    std::string Hlsl; // the source with techniques and state objects blanked out
    std::vector<FxTechnique> Techniques;
    std::vector<FxGlobal> Globals;
    std::map<std::string, FxRasterizerDesc> Rasterizers;
    std::map<std::string, FxBlendDesc> Blends;
    std::map<std::string, FxDepthStencilDesc> DepthStencils;
    std::map<std::string, FxSamplerDesc> Samplers; // samplers with a state block
    std::map<std::string, std::vector<FxField>> Structs;
    std::map<std::string, std::vector<FxFunction>> Functions; // by name, every overload in declaration order
};

// Blanks bytes [begin, end) of text with spaces, keeping its newlines (so
// that line numbers stay right).
inline void FxBlankOut(std::string& text, std::size_t begin, std::size_t end)
{
    for (std::size_t i = begin; i < end && i < text.size(); ++i)
        if (text[i] != '\n')
            text[i] = ' ';
}

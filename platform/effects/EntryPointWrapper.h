#pragma once
#include "platform/effects/FxDocument.h"

#include <string>

// What a generated entry point changes about the entry point it calls.
struct EntryPointNeeds
{
    bool UniformArguments = false; // the pass gives the uniform parameters' values
    bool Overloaded = false;       // the name alone does not say which function is meant
    // Clip and cull distances travel to the geometry shader as ordinary
    // varyings: glslang cannot read them as geometry-shader inputs.
    bool ClipOutputsAsVaryings = false; // vertex shader before a geometry shader
    bool ClipInputsAsVaryings = false;  // the geometry shader
    bool TransposeMatrixInputs = false; // vertex shader with column-major matrix inputs
};

// Writes HLSL for a generated entry point that calls the user's entry point
// with what the compilers cannot take directly: literal values for its
// uniform parameters, clip distances renamed between stages, matrix inputs
// fed row by row and transposed to the column-major layout they declare.
class EntryPointWrapper
{
public:
    // What the stage needs for the entry point fn (the overload that ref
    // names); nothing set: compile the entry point as it is.
    static EntryPointNeeds Needs(const FxDocument& doc, const FxShaderRef& ref, const FxFunction& fn, FxStage stage,
                                 bool passHasGeometryShader);
    static bool Any(const EntryPointNeeds& needs);
    // The wrapper's code (appended to the effect's HLSL) and its name.
    static void Write(const FxDocument& doc, const FxShaderRef& ref, const FxFunction& fn, const EntryPointNeeds& needs,
                      int serial, std::string& entry, std::string& code);
    // The semantic a clip or cull distance travels under between stages
    // ("SV_ClipDistance1" -> "TW_CLIPDISTANCE1"); empty for other semantics.
    static std::string ClipVarying(const std::string& semantic);
};

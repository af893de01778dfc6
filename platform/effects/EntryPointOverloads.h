#pragma once
#include "platform/effects/FxDocument.h"

#include <string>

// Picks the overload of an entry point that a pass's CompileShader call
// names, as HLSL does: by the number and the types of the arguments given
// for its uniform parameters.
class EntryPointOverloads
{
public:
    // The chosen overload; null with a message ("file(line): error: ...")
    // when none fits or several fit equally well.
    static const FxFunction* Select(const FxDocument& doc, const FxShaderRef& ref, std::string& errors);
    static bool IsOverloaded(const FxDocument& doc, const std::string& entry);
    // The argument as the overload's parameter type, so that the compiler
    // resolves the call to the overload chosen here.
    static std::string Converted(const FxField& param, const std::string& argument);
};

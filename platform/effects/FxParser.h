#pragma once
#include "platform/effects/FxDocument.h"

#include <string>

// Reads the effect-level syntax of a preprocessed effect file: technique and
// pass blocks, state objects, shader objects, cbuffers and the declarations
// of global variables. Everything it consumes is blanked out of the HLSL
// (newlines kept, so the compiler's line numbers stay right).
class FxParser
{
public:
    // False with messages appended to errors ("file(line): error: text").
    static bool Parse(const std::string& preprocessed, const std::string& fileName, FxDocument& document,
                      std::string& errors);
};

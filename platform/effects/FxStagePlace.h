#pragma once
#include "platform/effects/FxDocument.h"

#include <cstddef>
#include <string>

// Where a shader or a pass of an effect is written, for the messages of the
// compilers behind the front end: those know neither the file nor the pass.
struct FxStagePlace
{
    std::string File;
    int Line = 0;
    std::string What; // "pixel shader 'PS' of pass 'P0' of technique 'T'"

    // "file(line): error: what: text" and a newline.
    std::string Error(const std::string& text) const;

    // The shader of the stage that the pass sets.
    static FxStagePlace OfStage(const FxTechnique& t, std::size_t technique, const FxPass& p, std::size_t pass,
                                FxStage stage);
    // The pass as a whole, with the entry points it sets, at its first shader.
    static FxStagePlace OfPass(const FxTechnique& t, std::size_t technique, const FxPass& p, std::size_t pass);
};

#pragma once
// The states a state block may set: each key's name, the names of its values
// and the field of the description it writes.
#include "platform/effects/FxStateDescs.h"

#include <string>
#include <vector>

// A state assignment's value as written: a name, or one number or a list.
struct FxStateValue
{
    std::string Name;
    std::vector<double> Numbers;
};

// Why an assignment was not applied; AtKey: about the key, else its value.
struct FxStateError
{
    std::string Message;
    bool AtKey = false;
};

class FxStateTables
{
public:
    // Applies "key[index] = value" to the description (the key in any case;
    // index 0..7 is the render target of a blend state). False with the
    // reason in error.
    static bool ApplyRasterizer(FxRasterizerDesc& d, const std::string& key, int index, const FxStateValue& v,
                                FxStateError& error);
    static bool ApplyBlend(FxBlendDesc& d, const std::string& key, int index, const FxStateValue& v,
                           FxStateError& error);
    static bool ApplyDepthStencil(FxDepthStencilDesc& d, const std::string& key, int index, const FxStateValue& v,
                                  FxStateError& error);
    static bool ApplySampler(FxSamplerDesc& d, const std::string& key, int index, const FxStateValue& v,
                             FxStateError& error);
};

#pragma once
#include <memory>
#include <string>

class EffectData;
class GpuDevice;

// Turns effect source into an effect: preprocess, parse the effect syntax,
// compile every entry point the passes name, link one program per pass.
class EffectBuilder
{
public:
    static std::unique_ptr<EffectData> Build(const std::string& source, const std::string& name,
                                             GpuDevice* pDevice, std::string& errors);
};

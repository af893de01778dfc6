#pragma once
#include <memory>
#include <string>

class EffectData;
class GpuDevice;
struct CompiledEffect;

// Turns effect source into an effect: compile it (see EffectCompilation),
// then make its state objects and variables and link one program per pass.
class EffectBuilder
{
public:
    static std::unique_ptr<EffectData> Build(const std::string& source, const std::string& name, GpuDevice* pDevice,
                                             std::string& errors);
    static std::unique_ptr<EffectData> Build(const CompiledEffect& compiled, const std::string& name,
                                             GpuDevice* pDevice, std::string& errors);
};

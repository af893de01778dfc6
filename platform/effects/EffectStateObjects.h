#pragma once
#include "platform/effects/FxDocument.h"
#include "platform/gpu/GpuTypes.h"

#include <map>
#include <string>

class GpuBlendState;
class GpuDepthStencilState;
class GpuDevice;
class GpuRasterizerState;
class GpuSamplerState;

// The effect's state objects, in the GPU layer's descriptions. With a device
// they are also its state objects (applied through its context); without one
// Apply sets them with the GL back end's own state calls. Samplers come from
// the sampler states of the file.
class EffectStateObjects
{
public:
    EffectStateObjects(const FxDocument& document, GpuDevice* pDevice);
    ~EffectStateObjects();
    EffectStateObjects(const EffectStateObjects&) = delete;
    EffectStateObjects& operator=(const EffectStateObjects&) = delete;

    const GpuRasterizerDesc* Rasterizer(const std::string& name) const;
    const GpuBlendDesc* Blend(const std::string& name) const;
    const GpuDepthStencilDesc* DepthStencil(const std::string& name) const;
    GpuRasterizerState* GpuRasterizer(const std::string& name) const;
    GpuBlendState* GpuBlend(const std::string& name) const;
    GpuDepthStencilState* GpuDepthStencil(const std::string& name) const;
    // A GL sampler for a sampler variable (the default state when it was
    // declared without a block); 0 for an empty name.
    unsigned Sampler(const std::string& name);

    // Sets the GL state of a pass; null descs mean the defaults.
    static void Apply(const GpuRasterizerDesc* pRasterizer, const GpuBlendDesc* pBlend, const float blendFactor[4],
                      std::uint32_t sampleMask, const GpuDepthStencilDesc* pDepthStencil, std::uint32_t stencilRef);

private:
    std::map<std::string, GpuRasterizerDesc> m_Rasterizers;
    std::map<std::string, GpuBlendDesc> m_Blends;
    std::map<std::string, GpuDepthStencilDesc> m_DepthStencils;
    std::map<std::string, GpuSamplerDesc> m_SamplerDescs;
    std::map<std::string, unsigned> m_Samplers; // GL names (of m_GpuSamplers when there is a device)
    GpuDevice* m_pDevice;
    std::map<std::string, GpuRasterizerState*> m_GpuRasterizers;
    std::map<std::string, GpuBlendState*> m_GpuBlends;
    std::map<std::string, GpuDepthStencilState*> m_GpuDepthStencils;
    std::map<std::string, GpuSamplerState*> m_GpuSamplers;
};

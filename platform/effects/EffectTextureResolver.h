#pragma once

class GpuShaderResourceView;

// How a pass finds the GL texture behind a shader-resource view: the GPU
// layer's view by default.
using EffectTextureResolver = unsigned (*)(GpuShaderResourceView* pView);

unsigned ResolveEffectTexture(GpuShaderResourceView* pView);

// Tests that draw effects without a device install their own resolver while
// one of these lives (null: the default); the one it replaced comes back
// when it goes.
class EffectTextureResolverOverride
{
public:
    explicit EffectTextureResolverOverride(EffectTextureResolver resolver);
    ~EffectTextureResolverOverride();
    EffectTextureResolverOverride(const EffectTextureResolverOverride&) = delete;
    EffectTextureResolverOverride& operator=(const EffectTextureResolverOverride&) = delete;

private:
    EffectTextureResolver m_Previous;
};

#pragma once

class GpuShaderResourceView;

// How a pass finds the GL texture behind a shader-resource view. The GPU
// layer installs its own; tests may install one of their own.
using EffectTextureResolver = unsigned (*)(GpuShaderResourceView* pView);

void SetEffectTextureResolver(EffectTextureResolver resolver);
unsigned ResolveEffectTexture(GpuShaderResourceView* pView);

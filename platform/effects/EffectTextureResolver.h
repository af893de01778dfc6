#pragma once

class GpuShaderResourceView;

// How a pass finds the GL texture behind a shader-resource view: the GPU
// layer's view by default; tests without a device may install their own
// (null restores the default).
using EffectTextureResolver = unsigned (*)(GpuShaderResourceView* pView);

void SetEffectTextureResolver(EffectTextureResolver resolver);
unsigned ResolveEffectTexture(GpuShaderResourceView* pView);

#pragma once
// Platform-internal access to the GL objects behind the GPU layer, for the
// effects layer (it binds programs, uniforms and texture+sampler pairs itself
// and leaves states, targets and vertex input to the context). Engine code
// never includes this.
#include "platform/gpu/GpuDeviceContext.h"

// GL texture name and target to bind for a view (0 for null).
unsigned int GpuGLTexture(const GpuShaderResourceView* pView);
unsigned int GpuGLTextureTarget(const GpuShaderResourceView* pView);
unsigned int GpuGLSampler(const GpuSamplerState* pSampler);
unsigned int GpuGLBuffer(const GpuBuffer* pBuffer);
unsigned int GpuGLTextureOf(const GpuTexture2D* pTexture);
// Sets a GL sampler object's parameters from a sampler description.
void GpuGLConfigureSampler(unsigned int sampler, const GpuSamplerDesc& desc);

// Binds view + sampler to a texture unit (either may be null: unbinds).
void GpuGLBindTextureUnit(unsigned int unit, const GpuShaderResourceView* pView, const GpuSamplerState* pSampler);

// Pushes the context's pending framebuffer, viewport, rasterizer, blend,
// depth-stencil and vertex-input state to GL before the caller draws with GL.
void GpuApplyPipelineState(GpuDeviceContext* pContext);
// Tells the context its GL state was changed directly.
void GpuInvalidateGLState(GpuDeviceContext* pContext);

#pragma once
// The GL values behind the GPU layer's state enums.
#include "platform/gpu/GpuTypes.h"

#include <epoxy/gl.h>

GLenum GlCompareFunc(GpuComparisonFunc func);
// 0 for a mode out of range.
GLenum GlAddressMode(GpuTextureAddressMode mode);
GLenum GlBlendFactor(GpuBlend blend);
GLenum GlBlendEquation(GpuBlendOp op);
GLenum GlStencilOp(GpuStencilOp op);
// GL_POINTS is 0, so "no mode" needs a value of its own.
constexpr GLenum GlNoDrawMode = 0xFFFFFFFFu;
GLenum GlDrawMode(GpuPrimitiveTopology topology);
// A GL sampler object with the parameters of a sampler description.
GLuint GlCreateSampler(const GpuSamplerDesc& desc);
// The map access bits a Map of a buffer of this description uses in this
// mode; 0 when the mode is not allowed for it. WriteDiscard orphans the
// storage, so draws still pending keep reading the old contents;
// WriteNoOverwrite maps unsynchronised, for writing only where no pending
// draw reads (appends).
GLbitfield GlBufferMapAccess(const GpuBufferDesc& desc, GpuMap mapType);

#pragma once
#include "platform/errors/HResult.h"
#include "platform/gpu/GpuTexture2D.h"

#include <cstdint>
#include <vector>

class GpuDeviceContext;

// Reads one subresource back to the CPU, rows from the top, tightly packed:
// 4 bytes per pixel for RGBA8 formats, one float per pixel for 32-bit depth.
// For tests and screenshots; it waits for the GPU.
HRESULT GpuReadTexture(GpuDeviceContext* pContext, GpuTexture2D* pTexture, std::uint32_t mipLevel,
                       std::uint32_t arraySlice, std::vector<std::uint8_t>& bytes);
// The RGBA8 pixel at (x, y), row 0 at the top.
HRESULT GpuReadPixel(GpuDeviceContext* pContext, GpuTexture2D* pTexture, std::uint32_t x, std::uint32_t y,
                     std::uint8_t rgba[4]);
// Depth at (x, y) of a depth texture.
HRESULT GpuReadDepth(GpuDeviceContext* pContext, GpuTexture2D* pTexture, std::uint32_t x, std::uint32_t y,
                     float* pDepth);

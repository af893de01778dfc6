#pragma once
// The reasons the GPU layer refuses a call, one per rule. A refused call
// keeps its result code; the reason is said once per device (see
// GpuMessages.h).
#include "platform/errors/HResult.h"

#include <bitset>
#include <cstdint>

enum class GpuRefusal : std::uint8_t
{
    BufferArgument,
    BufferEmpty,
    BufferConstantSize,
    BufferImmutableWithoutData,
    BufferDynamicWithoutWrite,
    BufferStagingAccess,
    TextureArgument,
    TextureSize,
    TextureArraySize,
    TextureMultisampled,
    TextureFormat,
    TextureMipLevels,
    TextureDepthAndColour,
    TextureDepthBindFormat,
    TextureSampledDepth,
    TextureDepthWithoutBind,
    TextureCompressedTarget,
    TextureGenerateMips,
    TextureCube,
    TextureImmutableWithoutData,
    TextureDynamic,
    TextureMissingData,
    UploadRowPitch,
    ShaderViewArgument,
    ShaderViewResource,
    ShaderViewFormat,
    ShaderViewMips,
    ShaderViewDimension,
    ShaderViewNotCube,
    ShaderViewSlices,
    RenderViewArgument,
    RenderViewResource,
    RenderViewFormat,
    DepthViewArgument,
    DepthViewResource,
    DepthViewFormat,
    TargetViewMip,
    TargetViewDimension,
    TargetViewSlices,
    LayoutArgument,
    LayoutElement,
    LayoutSemantic,
    LayoutSharedLocation,
    LayoutUnfedInput,
    RasterizerState,
    BlendState,
    DepthStencilState,
    SamplerState,
    MapArgument,
    MapSubresource,
    MapMode,
    UpdateArgument,
    UpdateBox,
    CopyMismatch,
    DrawTopology,
    DrawIndexBuffer,
    ReadArgument,
    ReadPixelFormat,
    DeviceGone,
    NullOutPointer,
    SwapChainWindow,
    SwapChainDesc,
    SwapChainFormat,
    SwapChainBuffer,
    Count
};

const char* GpuRefusalText(GpuRefusal reason);

// Which reasons were said already.
class GpuRefusalLog
{
public:
    // Says the reason (the first time) and returns hr.
    HRESULT Refuse(GpuRefusal reason, HRESULT hr = E_INVALIDARG);
    // For calls that return nothing.
    void Note(GpuRefusal reason) { Refuse(reason); }
    // The record of calls made without a device.
    static GpuRefusalLog& Deviceless();

private:
    std::bitset<static_cast<std::size_t>(GpuRefusal::Count)> m_Said;
};

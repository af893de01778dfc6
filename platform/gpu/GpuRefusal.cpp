/*
 * Turns refusal reasons into one-line messages and sends each to the current handler at most once
 * per log. A GpuRefusalLog keeps a bitset of the reasons it has reported. Refuse checks and sets
 * that bit, builds the text from GpuRefusalText and returns the caller's HRESULT, so a call site
 * can refuse and return in one statement. The handler is one global that GpuScopedMessageHandler
 * swaps in and out; the default prints to standard error. Calls without a device share the static
 * Deviceless log.
 */
#include "platform/gpu/GpuRefusal.h"

#include "platform/gpu/GpuMessages.h"

#include <cstdio>
#include <string>

namespace
{
// Adds the newline itself, so messages handed to handlers carry none.
void PrintToStdErr(const char* message) { std::fprintf(stderr, "%s\n", message); }

// There is one handler for the whole process. Every log, per-device or deviceless, writes through
// it.
GpuMessageHandler g_Handler = PrintToStdErr;
}

// Saves the handler in force before replacing it. Nested scopes restore the right handler only
// when they are destroyed in reverse order of creation.
GpuScopedMessageHandler::GpuScopedMessageHandler(GpuMessageHandler handler) : m_Previous(g_Handler)
{
    // A null handler installs the standard-error printer instead. g_Handler therefore never
    // becomes null, and Refuse calls it without checking.
    g_Handler = handler ? handler : PrintToStdErr;
}

GpuScopedMessageHandler::~GpuScopedMessageHandler() { g_Handler = m_Previous; }

// Each reason has fixed text naming the refusing call and the rule it broke. The strings are
// literals, so the returned pointer stays valid for the whole program.
const char* GpuRefusalText(GpuRefusal reason)
{
    using R = GpuRefusal;
    // Count, and any value outside the enum, leave the switch and get "unknown reason".
    switch (reason)
    {
    case R::BufferArgument: return "CreateBuffer: the description or the out-pointer is null";
    case R::BufferEmpty: return "CreateBuffer: ByteWidth is 0";
    case R::BufferConstantSize: return "CreateBuffer: a constant buffer's ByteWidth is not a multiple of 16";
    case R::BufferImmutableWithoutData: return "CreateBuffer: an immutable buffer needs its initial data";
    case R::BufferDynamicWithoutWrite: return "CreateBuffer: a dynamic buffer needs CPU write access";
    case R::BufferStagingAccess: return "CreateBuffer: a staging buffer takes no bind flags and needs CPU access";
    case R::TextureArgument: return "CreateTexture2D: the description or the out-pointer is null";
    case R::TextureSize: return "CreateTexture2D: Width or Height is 0 or above 16384";
    case R::TextureArraySize: return "CreateTexture2D: ArraySize is 0 or above 2048";
    case R::TextureMultisampled: return "CreateTexture2D: only one sample of quality 0 is supported";
    case R::TextureFormat: return "CreateTexture2D: the format cannot be stored in a texture";
    case R::TextureMipLevels: return "CreateTexture2D: MipLevels is more than the full chain";
    case R::TextureDepthAndColour: return "CreateTexture2D: bound as depth-stencil and as render target at once";
    case R::TextureDepthBindFormat: return "CreateTexture2D: bound as depth-stencil in a format no depth view can use";
    case R::TextureSampledDepth:
        // The text points callers to the typeless variant, which GpuIsDepthStorage also counts as
        // depth storage.
        return "CreateTexture2D: a depth format cannot be a shader resource (use its typeless format)";
    case R::TextureDepthWithoutBind: return "CreateTexture2D: a depth format needs the depth-stencil bind flag";
    case R::TextureCompressedTarget:
        return "CreateTexture2D: a block-compressed format cannot be a render or depth target";
    case R::TextureGenerateMips:
        return "CreateTexture2D: GENERATE_MIPS needs the render-target and shader-resource bind flags";
    case R::TextureCube: return "CreateTexture2D: a cube needs square faces and six slices per cube";
    case R::TextureImmutableWithoutData: return "CreateTexture2D: an immutable texture needs its initial data";
    case R::TextureDynamic: return "CreateTexture2D: a dynamic texture needs one mip, one slice and CPU write access";
    case R::TextureMissingData: return "CreateTexture2D: the initial data of a subresource is missing";
    case R::UploadRowPitch: return "texture upload: the row pitch is less than one row of the format";
    case R::ShaderViewArgument: return "CreateShaderResourceView: the resource or the out-pointer is null";
    case R::ShaderViewResource:
        return "CreateShaderResourceView: the resource is not a 2D texture with the shader-resource bind flag";
    case R::ShaderViewFormat: return "CreateShaderResourceView: the view format is typeless or cannot be stored";
    case R::ShaderViewMips: return "CreateShaderResourceView: the mip range lies outside the texture";
    case R::ShaderViewDimension:
        return "CreateShaderResourceView: the dimension is not 2D, 2D array, cube or cube array";
    case R::ShaderViewNotCube: return "CreateShaderResourceView: a cube view of a texture not made as a cube";
    case R::ShaderViewSlices: return "CreateShaderResourceView: the slice range lies outside the texture";
    case R::RenderViewArgument: return "CreateRenderTargetView: the resource or the out-pointer is null";
    case R::RenderViewResource:
        return "CreateRenderTargetView: the resource is not a 2D texture with the render-target bind flag";
    case R::RenderViewFormat: return "CreateRenderTargetView: the view format is typeless";
    case R::DepthViewArgument: return "CreateDepthStencilView: the resource or the out-pointer is null";
    case R::DepthViewResource:
        return "CreateDepthStencilView: the resource is not a 2D texture with the depth-stencil bind flag";
    case R::DepthViewFormat:
        return "CreateDepthStencilView: the view format is not the depth format of the texture's format";
    case R::TargetViewMip: return "target view: the mip slice lies outside the texture";
    case R::TargetViewDimension: return "target view: the dimension is not 2D or 2D array";
    case R::TargetViewSlices: return "target view: the slice range is empty or lies outside the texture";
    case R::LayoutArgument: return "CreateInputLayout: the out-pointer is null, the elements are missing or too many";
    case R::LayoutElement:
        return "CreateInputLayout: an element has no semantic, no vertex format or a slot past the last";
    case R::LayoutSemantic: return "CreateInputLayout: an element's semantic has no vertex input location";
    case R::LayoutSharedLocation: return "CreateInputLayout: two elements feed one vertex input location";
    case R::LayoutUnfedInput: return "CreateInputLayout: the signature reads an input no element feeds";
    case R::RasterizerState:
        return "CreateRasterizerState: the description is null or a fill or cull mode is out of range";
    case R::BlendState:
        return "CreateBlendState: the description is null or a blend factor or operation is out of range";
    case R::DepthStencilState:
        return "CreateDepthStencilState: the description is null or a write mask, comparison or stencil operation is "
               "out of range";
    case R::SamplerState:
        return "CreateSamplerState: the description is null or a filter, address mode, anisotropy or comparison is out "
               "of range";
    case R::MapArgument: return "Map: the resource or the out-pointer is null";
    case R::MapSubresource: return "Map: the subresource lies outside the resource or is mapped already";
    case R::MapMode: return "Map: the mode is not one the resource's usage and CPU access allow";
    case R::UpdateArgument:
        return "UpdateSubresource: the resource or the data is null, or the resource is not default-usage";
    case R::UpdateBox: return "UpdateSubresource: the subresource or the box lies outside the resource";
    case R::CopyMismatch: return "CopyResource: the two resources are not distinct resources of one type and size";
    case R::DrawTopology: return "Draw: no drawable primitive topology is set";
    case R::DrawIndexBuffer: return "DrawIndexed: no index buffer is bound, or its format is not R16_UINT or R32_UINT";
    // One reason covers a null texture and a mip, slice or pixel out of range alike. A log
    // therefore shows a single line for any mix of these failures.
    case R::ReadArgument: return "read-back: the texture is null or the mip, slice or pixel lies outside it";
    case R::ReadPixelFormat: return "GpuReadPixel: the texture is not an 8-bit RGBA or BGRA texture";
    // This is recorded in the object's own log, which its token keeps alive after the device is
    // gone.
    case R::DeviceGone: return "the device of the object is gone";
    case R::NullOutPointer: return "GPU factory, adapter, output or swap chain: an out-pointer is null";
    case R::SwapChainWindow: return "swap chain: the output window is not a window";
    case R::SwapChainDesc: return "CreateSwapChain: the buffer count is 0 or more than one sample is asked";
    case R::SwapChainFormat: return "CreateSwapChain: the format is not RGBA8, RGBA8 sRGB or BGRA8";
    case R::SwapChainBuffer: return "GetBuffer: only buffer 0 exists";
    case R::Count: break;
    }
    return "unknown reason";
}

// Reports a reason only the first time this log sees it, and always returns hr. Repeated refusals
// stay silent but still return their code. Two CreateBuffer calls with ByteWidth 0 on one device
// print one line; a second device prints its own.
HRESULT GpuRefusalLog::Refuse(GpuRefusal reason, HRESULT hr)
{
    const auto index = static_cast<std::size_t>(reason);
    // A value at or past the bitset's size is never reported, but hr is still returned.
    if (index < m_Said.size() && !m_Said.test(index))
    {
        // The bit is set before the handler runs. A handler that causes the same refusal on this
        // log therefore does not print it again or recurse.
        m_Said.set(index);
        // The temporary string lives only until the end of this statement, so a handler that keeps
        // the text must copy it.
        g_Handler((std::string("GPU layer refused a call: ") + GpuRefusalText(reason)).c_str());
    }
    return hr;
}

// This log is built on first use and shared by every call without a device. A reason said once
// without a device stays silent for all later deviceless calls.
GpuRefusalLog& GpuRefusalLog::Deviceless()
{
    static GpuRefusalLog log;
    return log;
}

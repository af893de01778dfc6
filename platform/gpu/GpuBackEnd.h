#pragma once
// The operations a back end provides below the GPU layer's front end. The
// front end has checked every call (descriptions completed, ranges inside
// their resource, formats and modes allowed), counts references, keeps the
// context-token liveness and tracks what is bound and what changed; a back
// end only makes, changes, copies and draws with its own objects. One back
// end serves one device and its immediate context.
#include "platform/gpu/GpuInternal.h"

#include <cstddef>

// One region of one subresource.
struct GpuTextureRegion
{
    std::uint32_t Mip = 0;
    std::uint32_t Slice = 0;
    std::uint32_t X = 0;
    std::uint32_t Y = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

// How texels read back are laid out.
enum class GpuReadLayout
{
    Stored,     // the texture format's own bytes (blocks for compressed formats)
    Rgba8,      // 4 bytes per pixel, RGBA order
    DepthFloat, // one float per pixel, from depth storage
};

class GpuBackEnd
{
public:
    virtual ~GpuBackEnd() = default;

    virtual bool DrawsPixels() const = 0;

    // The device. Initialize reports the feature level the back end offers.
    virtual HRESULT Initialize(GpuFeatureLevel& level) = 0;
    virtual void MakeCurrent() = 0;

    // Resources. Creation failures the front end could not foresee (out of
    // memory, a driver refusal) come back as the HRESULT to return.
    virtual HRESULT CreateBuffer(const GpuBufferDesc& desc, const void* pData, GpuNative& buffer) = 0;
    virtual void DestroyBuffer(const GpuBuffer& buffer, bool mapped) = 0;
    virtual HRESULT CreateTexture(const GpuTexture2DDesc& desc, GpuNative& texture) = 0;
    // A swap chain's buffer: a back end may lay it out as the window's
    // pixels are, so Present copies instead of converting; it behaves as any
    // texture of the description.
    virtual HRESULT CreatePresentBuffer(const GpuTexture2DDesc& desc, GpuNative& texture)
    {
        return CreateTexture(desc, texture);
    }
    // Tightly packed rows of the region (block rows for compressed formats).
    virtual HRESULT UploadTexture(const GpuTexture2D& texture, const GpuTextureRegion& region, const void* pData) = 0;
    virtual void DestroyTexture(const GpuTexture2D& texture) = 0;
    // The view covers layers [firstLayer, +layers) of the texture (six per cube).
    virtual HRESULT CreateShaderResourceView(const GpuTexture2D& texture, const GpuShaderResourceViewDesc& desc,
                                             std::uint32_t firstLayer, std::uint32_t layers, GpuNative& view) = 0;
    virtual void DestroyShaderResourceView(const GpuShaderResourceView& view) = 0;
    // A target holding one colour or depth(-stencil) view of the texture.
    enum class Attachment
    {
        Colour,
        Depth,
        DepthStencil,
    };
    virtual HRESULT CreateTargetView(const GpuTexture2D& texture, Attachment attachment, std::uint32_t mip,
                                     std::uint32_t firstSlice, std::uint32_t slices, GpuNative& target) = 0;
    // Also forgets every combined target that used the view.
    virtual void DestroyTargetView(GpuNative target, std::uint64_t viewId) = 0;
    virtual GpuNative CreateInputLayout(const GpuInputLayout& layout) = 0;
    virtual void DestroyInputLayout(const GpuInputLayout& layout) = 0;
    virtual GpuNative CreateSampler(const GpuSamplerDesc& desc) = 0;
    virtual void DestroySampler(const GpuSamplerState& sampler) = 0;

    // Swap chains: the device draws to a window from now on (pSdlWindow is an
    // SDL_Window), its buffer shown by Present; Detach goes back to drawing
    // without a window.
    virtual HRESULT AttachWindow(void* pSdlWindow) = 0;
    virtual GpuNative CreatePresentSource(const GpuTexture2D& buffer) = 0;
    virtual void Present(void* pSdlWindow, GpuNative source, std::uint32_t width, std::uint32_t height) = 0;
    virtual void DetachWindow(GpuNative source) = 0;

    // The immediate context: clears, bindings and the state a draw uses.
    virtual void ClearRenderTarget(const GpuRenderTargetView& view, const float colorRGBA[4]) = 0;
    virtual void ClearDepthStencil(const GpuDepthStencilView& view, bool depth, bool stencil, float depthValue,
                                   std::uint8_t stencilValue) = 0;
    virtual void BindShaderResource(std::uint32_t slot, GpuNative view) = 0;
    virtual void BindSampler(std::uint32_t slot, GpuNative sampler) = 0;
    // Null entries are unbound slots; count covers the last bound one.
    virtual void ApplyTargets(const GpuRenderTargetView* const* ppViews, std::uint32_t count,
                              const GpuDepthStencilView* pDepthView) = 0;
    virtual void ApplyViewports(const GpuViewport* pViewports, std::uint32_t count) = 0;
    // Viewports without a scissor rectangle get an empty one.
    virtual void ApplyRasterizer(const GpuRasterizerDesc& desc, const GpuRect* pScissors, std::uint32_t numScissors,
                                 std::uint32_t numViewports) = 0;
    // sampleMask: the coverage bits kept (all set: no mask).
    virtual void ApplyBlend(const GpuBlendDesc& desc, const float blendFactor[4], std::uint32_t sampleMask) = 0;
    virtual void ApplyDepthStencil(const GpuDepthStencilDesc& desc, std::uint32_t stencilRef) = 0;
    // Arrays of GPU_MAX_VERTEX_BUFFER_SLOTS; pLayout null: no vertex input.
    virtual void ApplyVertexInput(const GpuInputLayout* pLayout, const GpuBuffer* const* ppBuffers,
                                  const std::uint32_t* pStrides, const std::uint32_t* pOffsets,
                                  const GpuBuffer* pIndexBuffer) = 0;
    // The topology is a drawable one; counts are not zero.
    virtual void Draw(GpuPrimitiveTopology topology, std::uint32_t vertexCount, std::uint32_t instanceCount,
                      std::uint32_t startVertex, std::uint32_t startInstance) = 0;
    // indexFormat is R16_UINT or R32_UINT; byteOffset where the first index is.
    virtual void DrawIndexed(GpuPrimitiveTopology topology, GpuFormat indexFormat, std::uint32_t indexCount,
                             std::uint32_t instanceCount, std::uintptr_t byteOffset, std::int32_t baseVertex,
                             std::uint32_t startInstance) = 0;
    // Bindings made for a caller that draws itself (the effects layer).
    virtual void UseProgram(GpuNative program) = 0;
    virtual void BindTextureUnit(std::uint32_t unit, GpuNative texture, GpuNative sampler) = 0;
    virtual void ForgetProgram(GpuNative program) = 0;
    // Whatever the back end knows of its bound state may be stale.
    virtual void InvalidateState() = 0;
    // The context goes: objects of its own (combined targets and the like).
    virtual void ReleaseContextObjects() = 0;

    // Transfers. The mode is one the buffer's usage allows; null: out of memory.
    virtual void* MapBuffer(const GpuBuffer& buffer, GpuMap mapType) = 0;
    virtual void UnmapBuffer(const GpuBuffer& buffer) = 0;
    // size bytes from offset, inside the buffer.
    virtual void ReadBuffer(const GpuBuffer& buffer, std::uint32_t offset, std::uint32_t size, void* pBytes) = 0;
    virtual void UpdateBuffer(const GpuBuffer& buffer, std::uint32_t offset, std::uint32_t size, const void* pData) = 0;
    virtual void CopyBuffer(const GpuBuffer& destination, const GpuBuffer& source) = 0;
    // Every mip and slice; the two have the same sizes.
    virtual void CopyTexture(const GpuTexture2D& destination, const GpuTexture2D& source) = 0;
    virtual void GenerateMips(const GpuTexture2D& texture) = 0;
    // size bytes of the region in the layout asked; waits for the GPU.
    virtual HRESULT ReadTexture(const GpuTexture2D& texture, const GpuTextureRegion& region, GpuReadLayout layout,
                                void* pBytes, std::size_t size) = 0;
    virtual void Flush() = 0;
};

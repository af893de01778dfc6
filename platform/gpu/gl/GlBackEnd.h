/*
 * Declares the OpenGL implementation of GpuBackEnd. Resource creation, window attachment and
 * presentation, draws and copies are overrides defined out of line, while most binding and
 * pipeline-state calls are forwarded inline to the GlPipeline member, which holds this context's
 * binding state. Blend and depth-stencil state go through static GlPipeline functions instead, so
 * they never read or change that member. Present buffers laid out as the window's pixels are
 * tracked by native handle until MakeStorageFixed gives them ordinary storage.
 */
#pragma once
// The OpenGL 4.5 back end: one core context on a hidden SDL window of its
// own, current on the game window while a swap chain uses one.
#include "platform/gpu/GpuBackEnd.h"
#include "platform/gpu/gl/GlPipeline.h"

#include <unordered_set>

class GlBackEnd final : public GpuBackEnd
{
public:
    GlBackEnd() = default;
    ~GlBackEnd() override;

    bool DrawsPixels() const override { return true; }
    // The feature level is a non-const reference, so the call can write back the level it set up
    // alongside the HRESULT.
    HRESULT Initialize(GpuFeatureLevel& level) override;
    void MakeCurrent() override;

    // Creation calls that can fail return an HRESULT and hand the new object back through the
    // GpuNative out parameter.
    HRESULT CreateBuffer(const GpuBufferDesc& desc, const void* pData, GpuNative& buffer) override;
    void DestroyBuffer(const GpuBuffer& buffer, bool mapped) override;
    HRESULT CreateTexture(const GpuTexture2DDesc& desc, GpuNative& texture) override;
    // Unlike CreateTexture, its result can be stored as the window's pixels; such handles go into
    // m_WindowLayoutBuffers.
    HRESULT CreatePresentBuffer(const GpuTexture2DDesc& desc, GpuNative& texture) override;
    HRESULT UploadTexture(const GpuTexture2D& texture, const GpuTextureRegion& region, const void* pData) override;
    void DestroyTexture(const GpuTexture2D& texture) override;
    HRESULT CreateShaderResourceView(const GpuTexture2D& texture, const GpuShaderResourceViewDesc& desc,
                                     std::uint32_t firstLayer, std::uint32_t layers, GpuNative& view) override;
    void DestroyShaderResourceView(const GpuShaderResourceView& view) override;
    HRESULT CreateTargetView(const GpuTexture2D& texture, Attachment attachment, std::uint32_t mip,
                             std::uint32_t firstSlice, std::uint32_t slices, GpuNative& target) override;
    // Takes a bare native handle plus a view id rather than a view object, so the caller keeps the
    // id that goes with the target.
    void DestroyTargetView(GpuNative target, std::uint64_t viewId) override;
    // Input layouts and samplers come back as a plain GpuNative with no HRESULT, so the returned
    // handle is the only result.
    GpuNative CreateInputLayout(const GpuInputLayout& layout) override;
    void DestroyInputLayout(const GpuInputLayout& layout) override;
    GpuNative CreateSampler(const GpuSamplerDesc& desc) override;
    void DestroySampler(const GpuSamplerState& sampler) override;

    HRESULT AttachWindow(void* pSdlWindow) override;
    // The source made here is the one later passed to Present and DetachWindow for the same
    // attached window.
    GpuNative CreatePresentSource(const GpuTexture2D& buffer) override;
    void Present(void* pSdlWindow, GpuNative source, std::uint32_t width, std::uint32_t height) override;
    void DetachWindow(GpuNative source) override;

    void ClearRenderTarget(const GpuRenderTargetView& view, const float colorRGBA[4]) override;
    void ClearDepthStencil(const GpuDepthStencilView& view, bool depth, bool stencil, float depthValue,
                           std::uint8_t stencilValue) override;
    // Binds only the texture half of a slot; the sampler at the same slot is left as it was.
    void BindShaderResource(std::uint32_t slot, GpuNative view) override { m_Pipeline.BindTexture(slot, view); }
    void BindSampler(std::uint32_t slot, GpuNative sampler) override { m_Pipeline.BindSampler(slot, sampler); }
    void ApplyTargets(const GpuRenderTargetView* const* ppViews, std::uint32_t count,
                      const GpuDepthStencilView* pDepthView) override
    {
        m_Pipeline.ApplyTargets(ppViews, count, pDepthView);
    }
    void ApplyViewports(const GpuViewport* pViewports, std::uint32_t count) override
    {
        m_Pipeline.ApplyViewports(pViewports, count);
    }
    void ApplyRasterizer(const GpuRasterizerDesc& desc, const GpuRect* pScissors, std::uint32_t numScissors,
                         std::uint32_t numViewports) override
    {
        m_Pipeline.ApplyRasterizer(desc, pScissors, numScissors, numViewports);
    }
    void ApplyBlend(const GpuBlendDesc& desc, const float blendFactor[4], std::uint32_t sampleMask) override
    {
        // Static call: it uses nothing from m_Pipeline, unlike the other Apply calls, which go
        // through the member's state.
        GlPipeline::ApplyBlend(desc, blendFactor, sampleMask);
    }
    void ApplyDepthStencil(const GpuDepthStencilDesc& desc, std::uint32_t stencilRef) override
    {
        GlPipeline::ApplyDepthStencil(desc, stencilRef);
    }
    void ApplyVertexInput(const GpuInputLayout* pLayout, const GpuBuffer* const* ppBuffers,
                          const std::uint32_t* pStrides, const std::uint32_t* pOffsets,
                          const GpuBuffer* pIndexBuffer) override
    {
        m_Pipeline.ApplyVertexInput(pLayout, ppBuffers, pStrides, pOffsets, pIndexBuffer);
    }
    void Draw(GpuPrimitiveTopology topology, std::uint32_t vertexCount, std::uint32_t instanceCount,
              std::uint32_t startVertex, std::uint32_t startInstance) override;
    void DrawIndexed(GpuPrimitiveTopology topology, GpuFormat indexFormat, std::uint32_t indexCount,
                     std::uint32_t instanceCount, std::uintptr_t byteOffset, std::int32_t baseVertex,
                     std::uint32_t startInstance) override;
    void UseProgram(GpuNative program) override { m_Pipeline.UseProgram(program); }
    // Binds texture and sampler at the same unit index, so one call sets both halves that
    // BindShaderResource and BindSampler set separately.
    void BindTextureUnit(std::uint32_t unit, GpuNative texture, GpuNative sampler) override
    {
        m_Pipeline.BindTexture(unit, texture);
        m_Pipeline.BindSampler(unit, sampler);
    }
    void ForgetProgram(GpuNative program) override { m_Pipeline.ForgetProgram(program); }
    // Clears only m_Pipeline's state; the context, windows and present-buffer set held here stay
    // as they are.
    void InvalidateState() override { m_Pipeline.Invalidate(); }
    // Hands the pipeline's own context objects back through m_Pipeline, leaving the GL context
    // itself alive.
    void ReleaseContextObjects() override { m_Pipeline.Release(); }

    void* MapBuffer(const GpuBuffer& buffer, GpuMap mapType) override;
    void UnmapBuffer(const GpuBuffer& buffer) override;
    // Offset and size are 32-bit byte counts into the buffer, with pBytes receiving size bytes.
    void ReadBuffer(const GpuBuffer& buffer, std::uint32_t offset, std::uint32_t size, void* pBytes) override;
    void UpdateBuffer(const GpuBuffer& buffer, std::uint32_t offset, std::uint32_t size, const void* pData) override;
    void CopyBuffer(const GpuBuffer& destination, const GpuBuffer& source) override;
    void CopyTexture(const GpuTexture2D& destination, const GpuTexture2D& source) override;
    void GenerateMips(const GpuTexture2D& texture) override;
    // The caller passes the size of pBytes, so the read can be checked against the room given.
    HRESULT ReadTexture(const GpuTexture2D& texture, const GpuTextureRegion& region, GpuReadLayout layout, void* pBytes,
                        std::size_t size) override;
    void Flush() override;

    // Keeps the memory freed at the end of a frame for the next one.
    static void KeepFrameMemory();

private:
    // Gives a present buffer laid out as the window the fixed storage of any
    // other texture, its pixels kept, before a copy or a view that needs it.
    void MakeStorageFixed(const GpuTexture2D& texture);

    void* m_pHiddenWindow = nullptr;  // SDL_Window*
    // Held separately from the hidden window, so the back end can tell which window the single
    // context is current on while a swap chain uses the game window.
    void* m_pCurrentWindow = nullptr; // SDL_Window* the context is current on
    void* m_pGLContext = nullptr;     // SDL_GLContext
    bool m_VideoInitialized = false;
    GlPipeline m_Pipeline;
    // Keyed by native handle, so the same buffer is recorded at most once.
    std::unordered_set<GpuNative> m_WindowLayoutBuffers; // present buffers stored as the window's pixels
};

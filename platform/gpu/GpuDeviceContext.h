#pragma once
#include "platform/errors/HResult.h"
#include "platform/gpu/GpuDevice.h"

#include <array>

class GpuBackEnd;
class GpuRefusalLog;

// The immediate context. Bound objects are referenced until they are replaced
// or ClearState runs. Pipeline state reaches the back end lazily, at the next
// draw (or when a caller drawing itself asks for it).
class GpuDeviceContext final : public GpuObject
{
public:
    void ClearRenderTargetView(GpuRenderTargetView* pView, const float colorRGBA[4]);
    void ClearDepthStencilView(GpuDepthStencilView* pView, std::uint32_t clearFlags, float depth, std::uint8_t stencil);

    // Binding targets never touches the viewport.
    void OMSetRenderTargets(std::uint32_t numViews, GpuRenderTargetView* const* ppViews,
                            GpuDepthStencilView* pDepthView);
    // AddRefs what it returns; slots past the bound count come back null.
    void OMGetRenderTargets(std::uint32_t numViews, GpuRenderTargetView** ppViews, GpuDepthStencilView** ppDepthView);
    void OMSetBlendState(GpuBlendState* pState, const float blendFactor[4], std::uint32_t sampleMask);
    void OMSetDepthStencilState(GpuDepthStencilState* pState, std::uint32_t stencilRef);

    void RSSetViewports(std::uint32_t numViewports, const GpuViewport* pViewports);
    void RSGetViewports(std::uint32_t* pNumViewports, GpuViewport* pViewports);
    void RSSetScissorRects(std::uint32_t numRects, const GpuRect* pRects);
    void RSSetState(GpuRasterizerState* pState);

    void IASetInputLayout(GpuInputLayout* pLayout);
    void IASetVertexBuffers(std::uint32_t startSlot, std::uint32_t numBuffers, GpuBuffer* const* ppBuffers,
                            const std::uint32_t* pStrides, const std::uint32_t* pOffsets);
    void IASetIndexBuffer(GpuBuffer* pBuffer, GpuFormat format, std::uint32_t offset);
    void IASetPrimitiveTopology(GpuPrimitiveTopology topology);
    GpuPrimitiveTopology IAGetPrimitiveTopology() const { return m_Topology; }

    // Texture unit = slot: the three stages share the units.
    void VSSetShaderResources(std::uint32_t startSlot, std::uint32_t numViews, GpuShaderResourceView* const* ppViews)
    {
        SetShaderResources(startSlot, numViews, ppViews);
    }
    void GSSetShaderResources(std::uint32_t startSlot, std::uint32_t numViews, GpuShaderResourceView* const* ppViews)
    {
        SetShaderResources(startSlot, numViews, ppViews);
    }
    void PSSetShaderResources(std::uint32_t startSlot, std::uint32_t numViews, GpuShaderResourceView* const* ppViews)
    {
        SetShaderResources(startSlot, numViews, ppViews);
    }
    void VSSetSamplers(std::uint32_t startSlot, std::uint32_t numSamplers, GpuSamplerState* const* ppSamplers)
    {
        SetSamplers(startSlot, numSamplers, ppSamplers);
    }
    void GSSetSamplers(std::uint32_t startSlot, std::uint32_t numSamplers, GpuSamplerState* const* ppSamplers)
    {
        SetSamplers(startSlot, numSamplers, ppSamplers);
    }
    void PSSetSamplers(std::uint32_t startSlot, std::uint32_t numSamplers, GpuSamplerState* const* ppSamplers)
    {
        SetSamplers(startSlot, numSamplers, ppSamplers);
    }

    void Draw(std::uint32_t vertexCount, std::uint32_t startVertexLocation);
    void DrawIndexed(std::uint32_t indexCount, std::uint32_t startIndexLocation, std::int32_t baseVertexLocation);
    void DrawInstanced(std::uint32_t vertexCountPerInstance, std::uint32_t instanceCount,
                       std::uint32_t startVertexLocation, std::uint32_t startInstanceLocation);
    void DrawIndexedInstanced(std::uint32_t indexCountPerInstance, std::uint32_t instanceCount,
                              std::uint32_t startIndexLocation, std::int32_t baseVertexLocation,
                              std::uint32_t startInstanceLocation);

    // Dynamic buffers: WriteDiscard and WriteNoOverwrite. Dynamic textures:
    // WriteDiscard. Staging resources: Read/Write/ReadWrite.
    HRESULT Map(GpuResource* pResource, std::uint32_t subresource, GpuMap mapType, std::uint32_t mapFlags,
                GpuMappedSubresource* pMapped);
    void Unmap(GpuResource* pResource, std::uint32_t subresource);
    // Default-usage resources; pBox null: the whole subresource.
    void UpdateSubresource(GpuResource* pResource, std::uint32_t subresource, const GpuBox* pBox, const void* pData,
                           std::uint32_t rowPitch, std::uint32_t depthPitch);
    void CopyResource(GpuResource* pDestination, GpuResource* pSource);
    void GenerateMips(GpuShaderResourceView* pView);

    // A check for tests and debugging, off by default (it reads buffers
    // back): counts the no-overwrite maps of dynamic buffers that changed
    // bytes a draw issued since the buffer's last discarding map reads. On a
    // GPU such a draw may still be pending and would read the new bytes.
    // Turning the check on or off restarts the count.
    void SetOverwriteCheck(bool enabled);
    std::uint32_t GetOverwriteCount() const { return m_OverwriteCount; }

    // Unbinds everything and returns every state to its default.
    void ClearState();
    void Flush();

    GpuDevice* Device() const { return m_pDevice; }
    void GetDevice(GpuDevice** ppDevice);

private:
    friend class GpuDevice;
    friend struct GpuInternal;
    explicit GpuDeviceContext(GpuDevice* pDevice);
    ~GpuDeviceContext() override;

    void SetShaderResources(std::uint32_t startSlot, std::uint32_t numViews, GpuShaderResourceView* const* ppViews);
    void SetSamplers(std::uint32_t startSlot, std::uint32_t numSamplers, GpuSamplerState* const* ppSamplers);
    // Hands the back end every part of the pipeline state changed since.
    void ApplyPipelineState();
    void InvalidateState(bool contentsChanged);
    bool PrepareDraw();
    GpuRefusalLog& Refusals() const;
    // The overwrite check: what a draw reads (vertexCount 0: everything from
    // the bound offset on), and the bytes around a map.
    void NoteVertexReads(std::uint32_t firstVertex, std::uint32_t vertexCount);
    void BeginOverwriteCheck(GpuBuffer* pBuffer, GpuMap mapType);
    void EndOverwriteCheck(GpuBuffer* pBuffer);

    GpuDevice* m_pDevice; // not referenced: the device owns the context
    GpuBackEnd& m_BackEnd;

    std::array<GpuRenderTargetView*, GPU_MAX_RENDER_TARGETS> m_RenderTargets{};
    std::uint32_t m_NumRenderTargets = 0;
    GpuDepthStencilView* m_pDepthView = nullptr;
    GpuBlendState* m_pBlendState = nullptr;
    float m_BlendFactor[4] = {1, 1, 1, 1};
    std::uint32_t m_SampleMask = 0xFFFFFFFFu;
    GpuDepthStencilState* m_pDepthStencilState = nullptr;
    std::uint32_t m_StencilRef = 0;
    GpuRasterizerState* m_pRasterizerState = nullptr;
    std::array<GpuViewport, GPU_MAX_VIEWPORTS> m_Viewports{};
    std::uint32_t m_NumViewports = 0;
    std::array<GpuRect, GPU_MAX_VIEWPORTS> m_Scissors{};
    std::uint32_t m_NumScissors = 0;

    GpuInputLayout* m_pInputLayout = nullptr;
    std::array<GpuBuffer*, GPU_MAX_VERTEX_BUFFER_SLOTS> m_VertexBuffers{};
    std::array<std::uint32_t, GPU_MAX_VERTEX_BUFFER_SLOTS> m_Strides{};
    std::array<std::uint32_t, GPU_MAX_VERTEX_BUFFER_SLOTS> m_Offsets{};
    GpuBuffer* m_pIndexBuffer = nullptr;
    GpuFormat m_IndexFormat = GpuFormat::UNKNOWN;
    std::uint32_t m_IndexOffset = 0;
    GpuPrimitiveTopology m_Topology = GpuPrimitiveTopology::Undefined;

    std::array<GpuShaderResourceView*, GPU_MAX_SHADER_RESOURCE_SLOTS> m_ShaderResources{};
    std::array<GpuSamplerState*, GPU_MAX_SAMPLER_SLOTS> m_Samplers{};

    bool m_TargetsDirty = true;
    bool m_ViewportsDirty = true;
    bool m_RasterizerDirty = true;
    bool m_BlendDirty = true;
    bool m_DepthStencilDirty = true;
    bool m_VertexInputDirty = true;
    unsigned int m_EmptyVertexArray = 0;

    // Bumped whenever GL may have been changed behind the context: what the
    // context knew of its targets' contents is then stale.
    std::uint64_t m_StateEpoch = 1;

    bool m_OverwriteCheck = false;
    std::uint32_t m_OverwriteCount = 0;
};

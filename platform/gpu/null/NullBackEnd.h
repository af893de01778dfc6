/*
 * Every override returns S_OK, does nothing, or hands out a fresh name from one counter shared by
 * all object kinds, so no two objects ever share a name. The only state is that counter and the
 * backing bytes of mappable buffers. Bytes written through MapBuffer stay until DestroyBuffer and
 * are what a later ReadBuffer returns; UnmapBuffer, UpdateBuffer and CopyBuffer leave them
 * untouched.
 */
#pragma once
// The null back end: accepts every call the front end lets through and draws
// nothing. It needs no display and no GL, so tests of what is not pixels
// (scenes, inspectors, loaders, gameplay) run anywhere. Maps of dynamic and
// staging buffers and textures hand out memory of the right size; reads
// give zeros.
#include "platform/gpu/GpuBackEnd.h"

#include <unordered_map>
#include <vector>

class NullBackEnd final : public GpuBackEnd
{
public:
    // Always false: nothing this class does produces pixels.
    bool DrawsPixels() const override { return false; }
    HRESULT Initialize(GpuFeatureLevel& level) override;
    void MakeCurrent() override {}

    HRESULT CreateBuffer(const GpuBufferDesc& desc, const void* pData, GpuNative& buffer) override;
    void DestroyBuffer(const GpuBuffer& buffer, bool mapped) override;
    HRESULT CreateTexture(const GpuTexture2DDesc& desc, GpuNative& texture) override;
    // Accepts the texels and discards them; a later ReadTexture still gives zeros.
    HRESULT UploadTexture(const GpuTexture2D&, const GpuTextureRegion&, const void*) override { return S_OK; }
    void DestroyTexture(const GpuTexture2D&) override {}
    HRESULT CreateShaderResourceView(const GpuTexture2D&, const GpuShaderResourceViewDesc&, std::uint32_t,
                                     std::uint32_t, GpuNative& view) override;
    void DestroyShaderResourceView(const GpuShaderResourceView&) override {}
    HRESULT CreateTargetView(const GpuTexture2D&, Attachment, std::uint32_t, std::uint32_t, std::uint32_t,
                             GpuNative& target) override;
    void DestroyTargetView(GpuNative, std::uint64_t) override {}
    // Layouts, samplers and present sources draw from the same counter as buffers and textures.
    GpuNative CreateInputLayout(const GpuInputLayout&) override { return NextName(); }
    void DestroyInputLayout(const GpuInputLayout&) override {}
    GpuNative CreateSampler(const GpuSamplerDesc&) override { return NextName(); }
    void DestroySampler(const GpuSamplerState&) override {}

    HRESULT AttachWindow(void*) override { return S_OK; }
    GpuNative CreatePresentSource(const GpuTexture2D&) override { return NextName(); }
    void Present(void*, GpuNative, std::uint32_t, std::uint32_t) override {}
    void DetachWindow(GpuNative) override {}

    void ClearRenderTarget(const GpuRenderTargetView&, const float[4]) override {}
    void ClearDepthStencil(const GpuDepthStencilView&, bool, bool, float, std::uint8_t) override {}
    void BindShaderResource(std::uint32_t, GpuNative) override {}
    void BindSampler(std::uint32_t, GpuNative) override {}
    void ApplyTargets(const GpuRenderTargetView* const*, std::uint32_t, const GpuDepthStencilView*) override {}
    void ApplyViewports(const GpuViewport*, std::uint32_t) override {}
    void ApplyRasterizer(const GpuRasterizerDesc&, const GpuRect*, std::uint32_t, std::uint32_t) override {}
    void ApplyBlend(const GpuBlendDesc&, const float[4], std::uint32_t) override {}
    void ApplyDepthStencil(const GpuDepthStencilDesc&, std::uint32_t) override {}
    void ApplyVertexInput(const GpuInputLayout*, const GpuBuffer* const*, const std::uint32_t*, const std::uint32_t*,
                          const GpuBuffer*) override
    {
    }
    void Draw(GpuPrimitiveTopology, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void DrawIndexed(GpuPrimitiveTopology, GpuFormat, std::uint32_t, std::uint32_t, std::uintptr_t, std::int32_t,
                     std::uint32_t) override
    {
    }
    void UseProgram(GpuNative) override {}
    void BindTextureUnit(std::uint32_t, GpuNative, GpuNative) override {}
    void ForgetProgram(GpuNative) override {}
    // There is no cached state to drop and no context-owned object to release.
    void InvalidateState() override {}
    void ReleaseContextObjects() override {}

    // Non-null only for dynamic and staging buffers; the same pointer is returned on every map of
    // a buffer, whatever the map type.
    void* MapBuffer(const GpuBuffer& buffer, GpuMap mapType) override;
    void UnmapBuffer(const GpuBuffer&) override {}
    void ReadBuffer(const GpuBuffer& buffer, std::uint32_t offset, std::uint32_t size, void* pBytes) override;
    // Leaves the backing bytes as they are, so a following ReadBuffer returns what maps wrote, not
    // these bytes.
    void UpdateBuffer(const GpuBuffer&, std::uint32_t, std::uint32_t, const void*) override {}
    // The destination's backing bytes do not change either.
    void CopyBuffer(const GpuBuffer&, const GpuBuffer&) override {}
    void CopyTexture(const GpuTexture2D&, const GpuTexture2D&) override {}
    void GenerateMips(const GpuTexture2D&) override {}
    HRESULT ReadTexture(const GpuTexture2D&, const GpuTextureRegion&, GpuReadLayout, void* pBytes,
                        std::size_t size) override;
    void Flush() override {}

private:
    // Post-increment: the first call returns 1, the next 2, and no name is ever handed out twice.
    GpuNative NextName() { return m_NextName++; }

    // Starts at 1, so no object is ever given the name 0.
    GpuNative m_NextName = 1;
    // The bytes a map of a dynamic or staging buffer hands out, by name.
    std::unordered_map<GpuNative, std::vector<unsigned char>> m_MappableBuffers;
};

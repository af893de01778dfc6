#pragma once
// The immediate context's side of the GL back end: the framebuffers made for
// combinations of targets, what GL has bound as far as it knows, and the
// GL calls that set each part of the pipeline state.
#include "platform/gpu/GpuBackEnd.h"

#include <array>
#include <epoxy/gl.h>
#include <unordered_map>

class GlPipeline
{
public:
    GlPipeline();
    // Creates the context's own objects; the GL context must be current.
    void Create();
    void Release();

    void ApplyTargets(const GpuRenderTargetView* const* ppViews, std::uint32_t count,
                      const GpuDepthStencilView* pDepthView);
    void ForgetView(std::uint64_t viewId);
    void ApplyViewports(const GpuViewport* pViewports, std::uint32_t count);
    void ApplyRasterizer(const GpuRasterizerDesc& desc, const GpuRect* pScissors, std::uint32_t numScissors,
                         std::uint32_t numViewports);
    // The GL calls of each state object, shared with the effects layer when
    // it sets GL state itself (no device). They use no tracked state.
    // The rasterizer's state without its scissor rectangles.
    static void ApplyRasterizerState(const GpuRasterizerDesc& desc);
    static void ApplyBlend(const GpuBlendDesc& desc, const float blendFactor[4], std::uint32_t sampleMask);
    static void ApplyDepthStencil(const GpuDepthStencilDesc& desc, std::uint32_t stencilRef);
    void ApplyVertexInput(const GpuInputLayout* pLayout, const GpuBuffer* const* ppBuffers,
                          const std::uint32_t* pStrides, const std::uint32_t* pOffsets, const GpuBuffer* pIndexBuffer);

    // GL bindings, skipped when GL already has them.
    void UseProgram(GLuint program);
    void BindTexture(std::uint32_t unit, GLuint texture);
    void BindSampler(std::uint32_t unit, GLuint sampler);
    // A GL object is being deleted (GL unbinds it), so a new object given the
    // same name is bound again.
    void ForgetTexture(GLuint texture);
    void ForgetSampler(GLuint sampler);
    void ForgetProgram(GLuint program);
    void Invalidate();

private:
    GLuint FramebufferFor(const GpuRenderTargetView* const* ppViews, std::uint32_t count,
                          const GpuDepthStencilView* pDepthView);

    // Framebuffers by the ids of their attachments (colour ids..., depth id).
    struct FramebufferKey
    {
        std::array<std::uint64_t, GPU_MAX_RENDER_TARGETS + 1> Ids{};
        bool operator==(const FramebufferKey&) const = default;
    };
    struct FramebufferKeyHash
    {
        std::size_t operator()(const FramebufferKey& key) const;
    };
    std::unordered_map<FramebufferKey, GLuint, FramebufferKeyHash> m_Framebuffers;

    // What GL has bound, as far as the back end knows (kUnknown: ask again).
    static constexpr GLuint kUnknown = ~0u;
    static constexpr std::uint32_t kCachedUnits = 32;
    GLuint m_Program = kUnknown;
    std::array<GLuint, kCachedUnits> m_Textures{};
    std::array<GLuint, kCachedUnits> m_Samplers{};
    GLuint m_EmptyVertexArray = 0;
};

// Attaches mip level mip, slices [firstSlice, +slices) of a texture to a
// framebuffer: the whole array when the view covers it, else one layer.
void GlAttachTexture(GLuint framebuffer, GLenum attachment, const GpuTexture2D& texture, std::uint32_t mip,
                     std::uint32_t firstSlice, std::uint32_t slices);
// The GL target of a texture made with this description.
GLenum GlTextureTarget(const GpuTexture2DDesc& desc);

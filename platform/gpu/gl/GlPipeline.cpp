/*
 * Sets GL pipeline state from the back end's descriptions and remembers enough of GL's bindings to
 * skip redundant calls. A single colour view or a lone depth view is drawn to through the GL name
 * the view holds; any other combination gets a framebuffer that is built once, cached by the ids
 * of its views, and dropped by ForgetView. Program, texture and sampler bindings are cached per
 * unit; the Forget methods and Invalidate reset entries to kUnknown so the next bind reaches GL.
 * The static Apply methods only translate a state object into GL calls.
 */
#include "platform/gpu/gl/GlPipeline.h"

#include "platform/gpu/gl/GlFormat.h"
#include "platform/gpu/gl/GlStateMaps.h"

#include <algorithm>

GLenum GlTextureTarget(const GpuTexture2DDesc& desc)
{
    // With the cube flag, exactly six slices make one cube map and any other count a cube-map
    // array (12 slices for two cubes); without it, more than one slice makes a 2D array.
    if (desc.MiscFlags & GPU_RESOURCE_MISC_TEXTURECUBE)
        return desc.ArraySize == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_CUBE_MAP_ARRAY;
    return desc.ArraySize > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
}

void GlAttachTexture(GLuint framebuffer, GLenum attachment, const GpuTexture2D& texture, std::uint32_t mip,
                     std::uint32_t firstSlice, std::uint32_t slices)
{
    const GLuint name = GpuInternal::NativeOf(&texture);
    // A plain 2D texture, or a view covering every slice of an array of two or more, is attached
    // whole, giving a layered attachment; any other view attaches only layer firstSlice, so slices
    // 1–2 of a four-slice array render into slice 1 alone.
    if (GlTextureTarget(texture.Desc()) == GL_TEXTURE_2D || (slices == texture.Desc().ArraySize && slices > 1))
        glNamedFramebufferTexture(framebuffer, attachment, name, static_cast<GLint>(mip));
    else
        glNamedFramebufferTextureLayer(framebuffer, attachment, name, static_cast<GLint>(mip),
                                       static_cast<GLint>(firstSlice));
}

std::size_t GlPipeline::FramebufferKeyHash::operator()(const FramebufferKey& key) const
{
    // Each id is mixed in slot order, colour slots then depth, so the same views in different
    // slots usually hash differently.
    std::size_t hash = 1469598103934665603ull;
    for (std::uint64_t id : key.Ids)
        hash = (hash ^ id) * 1099511628211ull;
    return hash;
}

GlPipeline::GlPipeline()
{
    m_Textures.fill(kUnknown);
    m_Samplers.fill(kUnknown);
}

void GlPipeline::Create() { glCreateVertexArrays(1, &m_EmptyVertexArray); }

void GlPipeline::Release()
{
    for (auto& [key, fbo] : m_Framebuffers)
        glDeleteFramebuffers(1, &fbo);
    m_Framebuffers.clear();
    glDeleteVertexArrays(1, &m_EmptyVertexArray);
    m_EmptyVertexArray = 0;
}

GLuint GlPipeline::FramebufferFor(const GpuRenderTargetView* const* ppViews, std::uint32_t count,
                                  const GpuDepthStencilView* pDepthView)
{
    // Nothing bound gives 0, the default framebuffer; one non-null colour view without depth, or a
    // depth view alone, needs no cached framebuffer.
    if (count == 0 && !pDepthView)
        return 0;
    if (count == 1 && ppViews[0] && !pDepthView)
        return GpuInternal::NativeOf(ppViews[0]);
    if (count == 0)
        return GpuInternal::NativeOf(pDepthView);

    // Null views and colour slots from count on stay 0, and the depth id takes the last slot;
    // count must not exceed GPU_MAX_RENDER_TARGETS, the size of both this key's colour part and
    // drawBuffers.
    FramebufferKey key;
    for (std::uint32_t i = 0; i < count; ++i)
        key.Ids[i] = ppViews[i] ? ppViews[i]->Id() : 0;
    key.Ids[GPU_MAX_RENDER_TARGETS] = pDepthView ? pDepthView->Id() : 0;
    if (auto it = m_Framebuffers.find(key); it != m_Framebuffers.end())
        return it->second;

    GLuint fbo = 0;
    glCreateFramebuffers(1, &fbo);
    GLenum drawBuffers[GPU_MAX_RENDER_TARGETS] = {};
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const GpuRenderTargetView* pView = ppViews[i];
        // A null slot keeps its position with GL_NONE: views {A, null, C} give draw buffers
        // {ATTACHMENT0, NONE, ATTACHMENT2}, so fragment output 2 still reaches C.
        if (!pView)
        {
            drawBuffers[i] = GL_NONE;
            continue;
        }
        const GpuRenderTargetViewDesc& desc = pView->Desc();
        GlAttachTexture(fbo, GL_COLOR_ATTACHMENT0 + i, *pView->Texture(), desc.MipSlice, desc.FirstArraySlice,
                        desc.ArraySize);
        drawBuffers[i] = GL_COLOR_ATTACHMENT0 + i;
    }
    glNamedFramebufferDrawBuffers(fbo, static_cast<GLsizei>(count), drawBuffers);
    if (pDepthView)
    {
        const GpuDepthStencilViewDesc& desc = pDepthView->Desc();
        GlAttachTexture(fbo, pDepthView->HasStencil() ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                        *pDepthView->Texture(), desc.MipSlice, desc.FirstArraySlice, desc.ArraySize);
    }
    m_Framebuffers.emplace(key, fbo);
    return fbo;
}

void GlPipeline::ApplyTargets(const GpuRenderTargetView* const* ppViews, std::uint32_t count,
                              const GpuDepthStencilView* pDepthView)
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FramebufferFor(ppViews, count, pDepthView));
}

void GlPipeline::ForgetView(std::uint64_t viewId)
{
    // One view can sit in many keys, such as a depth buffer shared by several colour sets, so
    // every framebuffer naming the id is deleted and the loop continues after each erase.
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        if (std::find(it->first.Ids.begin(), it->first.Ids.end(), viewId) != it->first.Ids.end())
        {
            glDeleteFramebuffers(1, &it->second);
            it = m_Framebuffers.erase(it);
        }
        else
            ++it;
    }
}

void GlPipeline::ApplyViewports(const GpuViewport* pViewports, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const GpuViewport& vp = pViewports[i];
        glViewportIndexedf(i, vp.TopLeftX, vp.TopLeftY, vp.Width, vp.Height);
        glDepthRangeIndexed(i, vp.MinDepth, vp.MaxDepth);
    }
}

void GlPipeline::ApplyRasterizer(const GpuRasterizerDesc& desc, const GpuRect* pScissors, std::uint32_t numScissors,
                                 std::uint32_t numViewports)
{
    ApplyRasterizerState(desc);
    if (!desc.ScissorEnable)
        return;
    // Viewports without a rectangle get an empty one: nothing passes.
    for (std::uint32_t i = 0; i < std::max(1u, numViewports); ++i)
    {
        const GpuRect rect = i < numScissors ? pScissors[i] : GpuRect{};
        // The loop runs at least once, so index 0 is set even with no viewports. Width and height
        // clamp at 0, so left 10 and right 5 give an empty rectangle rather than the negative size
        // GL rejects.
        glScissorIndexed(i, rect.left, rect.top, std::max(0, rect.right - rect.left),
                         std::max(0, rect.bottom - rect.top));
    }
}

void GlPipeline::ApplyRasterizerState(const GpuRasterizerDesc& desc)
{
    glPolygonMode(GL_FRONT_AND_BACK, desc.FillMode == GpuFillMode::Wireframe ? GL_LINE : GL_FILL);
    if (desc.CullMode == GpuCullMode::None)
        glDisable(GL_CULL_FACE);
    else
    {
        glEnable(GL_CULL_FACE);
        glCullFace(desc.CullMode == GpuCullMode::Front ? GL_FRONT : GL_BACK);
    }
    // Row 0 at the top flips the winding GL sees, so clockwise front faces
    // stay GL_CW.
    glFrontFace(desc.FrontCounterClockwise ? GL_CCW : GL_CW);
    // Offset is enabled for both fill and line so wireframe gets the same bias; GL's factor takes
    // the slope-scaled bias and its units the constant bias. The clamp applies only where the
    // clamp extension is reported.
    if (desc.DepthBias != 0 || desc.SlopeScaledDepthBias != 0.0f)
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        if (desc.DepthBiasClamp != 0.0f && epoxy_has_gl_extension("GL_ARB_polygon_offset_clamp"))
            glPolygonOffsetClamp(desc.SlopeScaledDepthBias, static_cast<float>(desc.DepthBias), desc.DepthBiasClamp);
        else
            glPolygonOffset(desc.SlopeScaledDepthBias, static_cast<float>(desc.DepthBias));
    }
    else
    {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
    // Turning depth clip off enables GL depth clamping, which keeps geometry beyond the near and
    // far planes and clamps its depth instead.
    if (desc.DepthClipEnable)
        glDisable(GL_DEPTH_CLAMP);
    else
        glEnable(GL_DEPTH_CLAMP);
    if (desc.ScissorEnable)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

void GlPipeline::ApplyBlend(const GpuBlendDesc& desc, const float blendFactor[4], std::uint32_t sampleMask)
{
    if (desc.AlphaToCoverageEnable)
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    else
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    for (GLuint i = 0; i < GPU_MAX_RENDER_TARGETS; ++i)
    {
        // Without independent blending, RenderTarget[0] drives every slot.
        const GpuRenderTargetBlendDesc& rt = desc.RenderTarget[desc.IndependentBlendEnable ? i : 0];
        if (rt.BlendEnable)
        {
            glEnablei(GL_BLEND, i);
            glBlendFuncSeparatei(i, GlBlendFactor(rt.SrcBlend), GlBlendFactor(rt.DestBlend),
                                 GlBlendFactor(rt.SrcBlendAlpha), GlBlendFactor(rt.DestBlendAlpha));
            glBlendEquationSeparatei(i, GlBlendEquation(rt.BlendOp), GlBlendEquation(rt.BlendOpAlpha));
        }
        else
            glDisablei(GL_BLEND, i);
        const std::uint8_t mask = rt.RenderTargetWriteMask;
        // Mask bits 1, 2, 4 and 8 enable red, green, blue and alpha; 0x7 writes colour but not
        // alpha.
        glColorMaski(i, (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    }
    glBlendColor(blendFactor[0], blendFactor[1], blendFactor[2], blendFactor[3]);
    // An all-ones mask passes every sample, the same as the test being off; otherwise only mask
    // word 0 is set, covering samples 0–31.
    if (sampleMask != 0xFFFFFFFFu)
    {
        glEnable(GL_SAMPLE_MASK);
        glSampleMaski(0, sampleMask);
    }
    else
        glDisable(GL_SAMPLE_MASK);
}

void GlPipeline::ApplyDepthStencil(const GpuDepthStencilDesc& desc, std::uint32_t stencilRef)
{
    if (desc.DepthEnable)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GlCompareFunc(desc.DepthFunc));
        glDepthMask(desc.DepthWriteMask == GpuDepthWriteMask::All ? GL_TRUE : GL_FALSE);
    }
    else
    {
        // Without the test GL writes no depth; the mask then only governs
        // clears, so it stays open for a caller that clears depth itself.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
    if (desc.StencilEnable)
    {
        glEnable(GL_STENCIL_TEST);
        const auto ref = static_cast<GLint>(stencilRef);
        // Both faces share the reference and the read mask; only comparisons and operations differ
        // per face, and glStencilMask sets one write mask for both.
        glStencilFuncSeparate(GL_FRONT, GlCompareFunc(desc.FrontFace.StencilFunc), ref, desc.StencilReadMask);
        glStencilFuncSeparate(GL_BACK, GlCompareFunc(desc.BackFace.StencilFunc), ref, desc.StencilReadMask);
        glStencilOpSeparate(GL_FRONT, GlStencilOp(desc.FrontFace.StencilFailOp),
                            GlStencilOp(desc.FrontFace.StencilDepthFailOp), GlStencilOp(desc.FrontFace.StencilPassOp));
        glStencilOpSeparate(GL_BACK, GlStencilOp(desc.BackFace.StencilFailOp),
                            GlStencilOp(desc.BackFace.StencilDepthFailOp), GlStencilOp(desc.BackFace.StencilPassOp));
        glStencilMask(desc.StencilWriteMask);
    }
    else
        glDisable(GL_STENCIL_TEST);
}

void GlPipeline::ApplyVertexInput(const GpuInputLayout* pLayout, const GpuBuffer* const* ppBuffers,
                                  const std::uint32_t* pStrides, const std::uint32_t* pOffsets,
                                  const GpuBuffer* pIndexBuffer)
{
    // Without a layout the empty vertex array is bound, so an attribute-less draw still has the
    // vertex array core GL requires.
    const GLuint vao = pLayout ? GpuInternal::NativeOf(pLayout) : m_EmptyVertexArray;
    if (pLayout)
    {
        const std::uint32_t mask = pLayout->SlotMask();
        // Only slots in SlotMask are bound, each from the caller's arrays at the same index, so
        // those arrays need entries up to the highest set slot. Buffers and index buffer are
        // written into the layout's own vertex array, so each call refreshes them.
        for (std::uint32_t slot = 0; slot < GPU_MAX_VERTEX_BUFFER_SLOTS; ++slot)
            if (mask & (1u << slot))
                glVertexArrayVertexBuffer(vao, slot, GpuInternal::NativeOf(ppBuffers[slot]), pOffsets[slot],
                                          static_cast<GLsizei>(pStrides[slot]));
    }
    glVertexArrayElementBuffer(vao, GpuInternal::NativeOf(pIndexBuffer));
    glBindVertexArray(vao);
}

void GlPipeline::UseProgram(GLuint program)
{
    if (program == m_Program)
        return;
    glUseProgram(program);
    m_Program = program;
}

void GlPipeline::BindTexture(std::uint32_t unit, GLuint texture)
{
    // Only units below kCachedUnits are remembered; unit 40, say, calls glBindTextureUnit every
    // time.
    const bool cached = unit < kCachedUnits;
    if (cached && m_Textures[unit] == texture)
        return;
    glBindTextureUnit(unit, texture);
    if (cached)
        m_Textures[unit] = texture;
}

void GlPipeline::BindSampler(std::uint32_t unit, GLuint sampler)
{
    const bool cached = unit < kCachedUnits;
    if (cached && m_Samplers[unit] == sampler)
        return;
    glBindSampler(unit, sampler);
    if (cached)
        m_Samplers[unit] = sampler;
}

void GlPipeline::ForgetTexture(GLuint texture)
{
    for (GLuint& bound : m_Textures)
        if (bound == texture)
            bound = kUnknown;
}

void GlPipeline::ForgetSampler(GLuint sampler)
{
    for (GLuint& bound : m_Samplers)
        if (bound == sampler)
            bound = kUnknown;
}

void GlPipeline::ForgetProgram(GLuint program)
{
    if (m_Program == program)
        m_Program = kUnknown;
}

// Resets only the binding caches, so the next UseProgram, BindTexture and BindSampler each reach
// GL; cached framebuffers and the empty vertex array stay.
void GlPipeline::Invalidate()
{
    m_Program = kUnknown;
    m_Textures.fill(kUnknown);
    m_Samplers.fill(kUnknown);
}

#include "platform/gpu/GpuDeviceContext.h"

#include "platform/gpu/GpuGLFormat.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

HRESULT GpuUploadTextureRegion(GpuTexture2D* pTexture, std::uint32_t mip, std::uint32_t slice, std::uint32_t x, std::uint32_t y,
                               std::uint32_t width, std::uint32_t height, const void* pData, std::uint32_t rowPitch);

namespace
{
template <typename T>
void Assign(T*& slot, T* pObject)
{
    if (slot == pObject)
        return;
    if (pObject)
        pObject->AddRef();
    if (slot)
        slot->Release();
    slot = pObject;
}

GLenum CompareFunc(GpuComparisonFunc func)
{
    static const GLenum funcs[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    const auto index = static_cast<std::uint32_t>(func);
    return index <= 8 ? funcs[index] : GL_ALWAYS;
}

GLenum BlendFactor(GpuBlend blend)
{
    switch (blend)
    {
    case GpuBlend::Zero: return GL_ZERO;
    case GpuBlend::One: return GL_ONE;
    case GpuBlend::SrcColor: return GL_SRC_COLOR;
    case GpuBlend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case GpuBlend::SrcAlpha: return GL_SRC_ALPHA;
    case GpuBlend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case GpuBlend::DestAlpha: return GL_DST_ALPHA;
    case GpuBlend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case GpuBlend::DestColor: return GL_DST_COLOR;
    case GpuBlend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case GpuBlend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    case GpuBlend::BlendFactor: return GL_CONSTANT_COLOR;
    case GpuBlend::InvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    case GpuBlend::Src1Color: return GL_SRC1_COLOR;
    case GpuBlend::InvSrc1Color: return GL_ONE_MINUS_SRC1_COLOR;
    case GpuBlend::Src1Alpha: return GL_SRC1_ALPHA;
    case GpuBlend::InvSrc1Alpha: return GL_ONE_MINUS_SRC1_ALPHA;
    }
    return GL_ONE;
}

GLenum BlendEquation(GpuBlendOp op)
{
    switch (op)
    {
    case GpuBlendOp::Add: return GL_FUNC_ADD;
    case GpuBlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case GpuBlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case GpuBlendOp::Min: return GL_MIN;
    case GpuBlendOp::Max: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum StencilOp(GpuStencilOp op)
{
    switch (op)
    {
    case GpuStencilOp::Keep: return GL_KEEP;
    case GpuStencilOp::Zero: return GL_ZERO;
    case GpuStencilOp::Replace: return GL_REPLACE;
    case GpuStencilOp::IncrSat: return GL_INCR;
    case GpuStencilOp::DecrSat: return GL_DECR;
    case GpuStencilOp::Invert: return GL_INVERT;
    case GpuStencilOp::Incr: return GL_INCR_WRAP;
    case GpuStencilOp::Decr: return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

// GL_POINTS is 0, so "no mode" needs a value of its own.
constexpr GLenum NoDrawMode = 0xFFFFFFFFu;

GLenum DrawMode(GpuPrimitiveTopology topology)
{
    switch (topology)
    {
    case GpuPrimitiveTopology::PointList: return GL_POINTS;
    case GpuPrimitiveTopology::LineList: return GL_LINES;
    case GpuPrimitiveTopology::LineStrip: return GL_LINE_STRIP;
    case GpuPrimitiveTopology::TriangleList: return GL_TRIANGLES;
    case GpuPrimitiveTopology::TriangleStrip: return GL_TRIANGLE_STRIP;
    case GpuPrimitiveTopology::LineListAdj: return GL_LINES_ADJACENCY;
    case GpuPrimitiveTopology::LineStripAdj: return GL_LINE_STRIP_ADJACENCY;
    case GpuPrimitiveTopology::TriangleListAdj: return GL_TRIANGLES_ADJACENCY;
    case GpuPrimitiveTopology::TriangleStripAdj: return GL_TRIANGLE_STRIP_ADJACENCY;
    default: return NoDrawMode;
    }
}

const GpuRasterizerDesc kDefaultRasterizer;
const GpuBlendDesc kDefaultBlend;
const GpuDepthStencilDesc kDefaultDepthStencil;
}

std::size_t GpuDeviceContext::FramebufferKeyHash::operator()(const FramebufferKey& key) const
{
    std::size_t hash = 1469598103934665603ull;
    for (std::uint64_t id : key.Ids)
        hash = (hash ^ id) * 1099511628211ull;
    return hash;
}

GpuDeviceContext::GpuDeviceContext(GpuDevice* pDevice) : m_pDevice(pDevice)
{
    m_Token = pDevice->Token();
    glCreateVertexArrays(1, &m_EmptyVertexArray);
    m_GLTextures.fill(kUnknownGL);
    m_GLSamplers.fill(kUnknownGL);
}

GpuDeviceContext::~GpuDeviceContext()
{
    ClearState();
    if (GLAlive())
    {
        for (auto& [key, fbo] : m_Framebuffers)
            glDeleteFramebuffers(1, &fbo);
        glDeleteVertexArrays(1, &m_EmptyVertexArray);
    }
}

void GpuDeviceContext::GetDevice(GpuDevice** ppDevice)
{
    m_pDevice->AddRef();
    *ppDevice = m_pDevice;
}

void GpuDeviceContext::ClearRenderTargetView(GpuRenderTargetView* pView, const float colorRGBA[4])
{
    if (!pView || !colorRGBA)
        return;
    // Clears ignore the scissor rectangle and the write mask, as the original's do.
    glDisable(GL_SCISSOR_TEST);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearNamedFramebufferfv(pView->GLFramebuffer(), GL_COLOR, 0, colorRGBA);
    m_RasterizerDirty = true;
    m_BlendDirty = true;
}

void GpuDeviceContext::ClearDepthStencilView(GpuDepthStencilView* pView, std::uint32_t clearFlags, float depth, std::uint8_t stencil)
{
    if (!pView)
        return;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const GLuint fbo = pView->GLFramebuffer();
    const bool clearDepth = (clearFlags & GPU_CLEAR_DEPTH) != 0;
    const bool clearStencil = (clearFlags & GPU_CLEAR_STENCIL) != 0 && pView->HasStencil();
    const GLint stencilValue = stencil;
    if (clearDepth && clearStencil)
        glClearNamedFramebufferfi(fbo, GL_DEPTH_STENCIL, 0, depth, stencilValue);
    else if (clearDepth)
        glClearNamedFramebufferfv(fbo, GL_DEPTH, 0, &depth);
    else if (clearStencil)
        glClearNamedFramebufferiv(fbo, GL_STENCIL, 0, &stencilValue);
    m_RasterizerDirty = true;
    m_DepthStencilDirty = true;
}

void GpuDeviceContext::OMSetRenderTargets(std::uint32_t numViews, GpuRenderTargetView* const* ppViews, GpuDepthStencilView* pDepthView)
{
    numViews = std::min(numViews, GPU_MAX_RENDER_TARGETS);
    for (std::uint32_t i = 0; i < GPU_MAX_RENDER_TARGETS; ++i)
        Assign(m_RenderTargets[i], (i < numViews && ppViews) ? ppViews[i] : nullptr);
    m_NumRenderTargets = numViews;
    Assign(m_pDepthView, pDepthView);
    m_TargetsDirty = true;
}

void GpuDeviceContext::OMGetRenderTargets(std::uint32_t numViews, GpuRenderTargetView** ppViews, GpuDepthStencilView** ppDepthView)
{
    if (ppViews)
        for (std::uint32_t i = 0; i < numViews; ++i)
        {
            GpuRenderTargetView* pView = i < GPU_MAX_RENDER_TARGETS ? m_RenderTargets[i] : nullptr;
            if (pView)
                pView->AddRef();
            ppViews[i] = pView;
        }
    if (ppDepthView)
    {
        if (m_pDepthView)
            m_pDepthView->AddRef();
        *ppDepthView = m_pDepthView;
    }
}

// State objects are immutable and the bound one is referenced, so the same
// pointer with the same extra values means GL already has that state (the
// dirty flags cover anything that changed GL since).
void GpuDeviceContext::OMSetBlendState(GpuBlendState* pState, const float blendFactor[4], std::uint32_t sampleMask)
{
    float factor[4];
    for (int i = 0; i < 4; ++i)
        factor[i] = blendFactor ? blendFactor[i] : 1.0f;
    if (pState == m_pBlendState && sampleMask == m_SampleMask && std::memcmp(factor, m_BlendFactor, sizeof factor) == 0)
        return;
    Assign(m_pBlendState, pState);
    std::memcpy(m_BlendFactor, factor, sizeof factor);
    m_SampleMask = sampleMask;
    m_BlendDirty = true;
}

void GpuDeviceContext::OMSetDepthStencilState(GpuDepthStencilState* pState, std::uint32_t stencilRef)
{
    if (pState == m_pDepthStencilState && stencilRef == m_StencilRef)
        return;
    Assign(m_pDepthStencilState, pState);
    m_StencilRef = stencilRef;
    m_DepthStencilDirty = true;
}

void GpuDeviceContext::RSSetViewports(std::uint32_t numViewports, const GpuViewport* pViewports)
{
    numViewports = pViewports ? std::min(numViewports, GPU_MAX_VIEWPORTS) : 0;
    for (std::uint32_t i = 0; i < numViewports; ++i)
        m_Viewports[i] = pViewports[i];
    m_NumViewports = numViewports;
    m_ViewportsDirty = true;
}

void GpuDeviceContext::RSGetViewports(std::uint32_t* pNumViewports, GpuViewport* pViewports)
{
    if (!pNumViewports)
        return;
    if (pViewports)
    {
        const std::uint32_t count = std::min(*pNumViewports, m_NumViewports);
        for (std::uint32_t i = 0; i < count; ++i)
            pViewports[i] = m_Viewports[i];
    }
    *pNumViewports = m_NumViewports;
}

void GpuDeviceContext::RSSetScissorRects(std::uint32_t numRects, const GpuRect* pRects)
{
    numRects = pRects ? std::min(numRects, GPU_MAX_VIEWPORTS) : 0;
    for (std::uint32_t i = 0; i < numRects; ++i)
        m_Scissors[i] = pRects[i];
    m_NumScissors = numRects;
    m_RasterizerDirty = true;
}

void GpuDeviceContext::RSSetState(GpuRasterizerState* pState)
{
    if (pState == m_pRasterizerState)
        return;
    Assign(m_pRasterizerState, pState);
    m_RasterizerDirty = true;
}

void GpuDeviceContext::IASetInputLayout(GpuInputLayout* pLayout)
{
    if (pLayout == m_pInputLayout)
        return;
    Assign(m_pInputLayout, pLayout);
    m_VertexInputDirty = true;
}

void GpuDeviceContext::IASetVertexBuffers(std::uint32_t startSlot, std::uint32_t numBuffers, GpuBuffer* const* ppBuffers, const std::uint32_t* pStrides, const std::uint32_t* pOffsets)
{
    for (std::uint32_t i = 0; i < numBuffers && startSlot + i < GPU_MAX_VERTEX_BUFFER_SLOTS; ++i)
    {
        const std::uint32_t slot = startSlot + i;
        GpuBuffer* pBuffer = ppBuffers ? ppBuffers[i] : nullptr;
        const std::uint32_t stride = pStrides ? pStrides[i] : 0;
        const std::uint32_t offset = pOffsets ? pOffsets[i] : 0;
        if (pBuffer == m_VertexBuffers[slot] && stride == m_Strides[slot] && offset == m_Offsets[slot])
            continue;
        Assign(m_VertexBuffers[slot], pBuffer);
        m_Strides[slot] = stride;
        m_Offsets[slot] = offset;
        m_VertexInputDirty = true;
    }
}

void GpuDeviceContext::IASetIndexBuffer(GpuBuffer* pBuffer, GpuFormat format, std::uint32_t offset)
{
    if (pBuffer == m_pIndexBuffer && format == m_IndexFormat && offset == m_IndexOffset)
        return;
    Assign(m_pIndexBuffer, pBuffer);
    m_IndexFormat = format;
    m_IndexOffset = offset;
    m_VertexInputDirty = true;
}

void GpuDeviceContext::IASetPrimitiveTopology(GpuPrimitiveTopology topology) { m_Topology = topology; }

void GpuDeviceContext::SetShaderResources(std::uint32_t startSlot, std::uint32_t numViews, GpuShaderResourceView* const* ppViews)
{
    for (std::uint32_t i = 0; i < numViews && startSlot + i < GPU_MAX_SHADER_RESOURCE_SLOTS; ++i)
    {
        const std::uint32_t slot = startSlot + i;
        GpuShaderResourceView* pView = ppViews ? ppViews[i] : nullptr;
        Assign(m_ShaderResources[slot], pView);
        const unsigned int texture = pView ? pView->GLTexture() : 0;
        if (slot < kCachedUnits && m_GLTextures[slot] == texture)
            continue;
        glBindTextureUnit(slot, texture);
        if (slot < kCachedUnits)
            m_GLTextures[slot] = texture;
    }
}

void GpuDeviceContext::SetSamplers(std::uint32_t startSlot, std::uint32_t numSamplers, GpuSamplerState* const* ppSamplers)
{
    for (std::uint32_t i = 0; i < numSamplers && startSlot + i < GPU_MAX_SAMPLER_SLOTS; ++i)
    {
        const std::uint32_t slot = startSlot + i;
        GpuSamplerState* pSampler = ppSamplers ? ppSamplers[i] : nullptr;
        Assign(m_Samplers[slot], pSampler);
        const unsigned int sampler = pSampler ? pSampler->GLName() : 0;
        if (slot < kCachedUnits && m_GLSamplers[slot] == sampler)
            continue;
        glBindSampler(slot, sampler);
        if (slot < kCachedUnits)
            m_GLSamplers[slot] = sampler;
    }
}

unsigned int GpuDeviceContext::FramebufferFor()
{
    std::uint32_t colourCount = 0;
    for (std::uint32_t i = 0; i < m_NumRenderTargets; ++i)
        if (m_RenderTargets[i])
            colourCount = i + 1;
    if (colourCount == 0 && !m_pDepthView)
        return 0;
    if (colourCount == 1 && m_RenderTargets[0] && !m_pDepthView)
        return m_RenderTargets[0]->GLFramebuffer();
    if (colourCount == 0)
        return m_pDepthView->GLFramebuffer();

    FramebufferKey key;
    for (std::uint32_t i = 0; i < colourCount; ++i)
        key.Ids[i] = m_RenderTargets[i] ? m_RenderTargets[i]->Id() : 0;
    key.Ids[GPU_MAX_RENDER_TARGETS] = m_pDepthView ? m_pDepthView->Id() : 0;
    if (auto it = m_Framebuffers.find(key); it != m_Framebuffers.end())
        return it->second;

    GLuint fbo = 0;
    glCreateFramebuffers(1, &fbo);
    GLenum drawBuffers[GPU_MAX_RENDER_TARGETS] = {};
    for (std::uint32_t i = 0; i < colourCount; ++i)
    {
        GpuRenderTargetView* pView = m_RenderTargets[i];
        if (!pView)
        {
            drawBuffers[i] = GL_NONE;
            continue;
        }
        GpuRenderTargetViewDesc desc;
        pView->GetDesc(&desc);
        pView->Texture()->AttachToFramebuffer(fbo, GL_COLOR_ATTACHMENT0 + i, desc.MipSlice, desc.FirstArraySlice, desc.ArraySize);
        drawBuffers[i] = GL_COLOR_ATTACHMENT0 + i;
    }
    glNamedFramebufferDrawBuffers(fbo, static_cast<GLsizei>(colourCount), drawBuffers);
    if (m_pDepthView)
    {
        GpuDepthStencilViewDesc desc;
        m_pDepthView->GetDesc(&desc);
        m_pDepthView->Texture()->AttachToFramebuffer(fbo, m_pDepthView->HasStencil() ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, desc.MipSlice,
                                                     desc.FirstArraySlice, desc.ArraySize);
    }
    m_Framebuffers.emplace(key, fbo);
    return fbo;
}

void GpuDeviceContext::ForgetView(std::uint64_t viewId)
{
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

void GpuDeviceContext::ApplyRasterizer()
{
    const GpuRasterizerDesc& desc = m_pRasterizerState ? m_pRasterizerState->Desc() : kDefaultRasterizer;
    glPolygonMode(GL_FRONT_AND_BACK, desc.FillMode == GpuFillMode::Wireframe ? GL_LINE : GL_FILL);
    if (desc.CullMode == GpuCullMode::None)
        glDisable(GL_CULL_FACE);
    else
    {
        glEnable(GL_CULL_FACE);
        glCullFace(desc.CullMode == GpuCullMode::Front ? GL_FRONT : GL_BACK);
    }
    // Row 0 at the top flips the winding GL sees, so the original's clockwise
    // front faces stay GL_CW.
    glFrontFace(desc.FrontCounterClockwise ? GL_CCW : GL_CW);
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
    if (desc.DepthClipEnable)
        glDisable(GL_DEPTH_CLAMP);
    else
        glEnable(GL_DEPTH_CLAMP);
    if (desc.ScissorEnable)
    {
        glEnable(GL_SCISSOR_TEST);
        // Viewports without a rectangle get an empty one: nothing passes.
        for (std::uint32_t i = 0; i < std::max(1u, m_NumViewports); ++i)
        {
            const GpuRect rect = i < m_NumScissors ? m_Scissors[i] : GpuRect{};
            glScissorIndexed(i, rect.left, rect.top, std::max(0, rect.right - rect.left), std::max(0, rect.bottom - rect.top));
        }
    }
    else
        glDisable(GL_SCISSOR_TEST);
}

void GpuDeviceContext::ApplyBlend()
{
    const GpuBlendDesc& desc = m_pBlendState ? m_pBlendState->Desc() : kDefaultBlend;
    if (desc.AlphaToCoverageEnable)
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    else
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    for (GLuint i = 0; i < GPU_MAX_RENDER_TARGETS; ++i)
    {
        const GpuRenderTargetBlendDesc& rt = desc.RenderTarget[desc.IndependentBlendEnable ? i : 0];
        if (rt.BlendEnable)
        {
            glEnablei(GL_BLEND, i);
            glBlendFuncSeparatei(i, BlendFactor(rt.SrcBlend), BlendFactor(rt.DestBlend), BlendFactor(rt.SrcBlendAlpha), BlendFactor(rt.DestBlendAlpha));
            glBlendEquationSeparatei(i, BlendEquation(rt.BlendOp), BlendEquation(rt.BlendOpAlpha));
        }
        else
            glDisablei(GL_BLEND, i);
        const std::uint8_t mask = rt.RenderTargetWriteMask;
        glColorMaski(i, (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    }
    glBlendColor(m_BlendFactor[0], m_BlendFactor[1], m_BlendFactor[2], m_BlendFactor[3]);
}

void GpuDeviceContext::ApplyDepthStencil()
{
    const GpuDepthStencilDesc& desc = m_pDepthStencilState ? m_pDepthStencilState->Desc() : kDefaultDepthStencil;
    if (desc.DepthEnable)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(desc.DepthFunc));
        glDepthMask(desc.DepthWriteMask == GpuDepthWriteMask::All ? GL_TRUE : GL_FALSE);
    }
    else
    {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
    if (desc.StencilEnable)
    {
        glEnable(GL_STENCIL_TEST);
        const auto ref = static_cast<GLint>(m_StencilRef);
        glStencilFuncSeparate(GL_FRONT, CompareFunc(desc.FrontFace.StencilFunc), ref, desc.StencilReadMask);
        glStencilFuncSeparate(GL_BACK, CompareFunc(desc.BackFace.StencilFunc), ref, desc.StencilReadMask);
        glStencilOpSeparate(GL_FRONT, StencilOp(desc.FrontFace.StencilFailOp), StencilOp(desc.FrontFace.StencilDepthFailOp), StencilOp(desc.FrontFace.StencilPassOp));
        glStencilOpSeparate(GL_BACK, StencilOp(desc.BackFace.StencilFailOp), StencilOp(desc.BackFace.StencilDepthFailOp), StencilOp(desc.BackFace.StencilPassOp));
        glStencilMask(desc.StencilWriteMask);
    }
    else
        glDisable(GL_STENCIL_TEST);
}

void GpuDeviceContext::ApplyVertexInput()
{
    const GLuint vao = m_pInputLayout ? m_pInputLayout->GLVertexArray() : m_EmptyVertexArray;
    if (m_pInputLayout)
    {
        const std::uint32_t mask = m_pInputLayout->SlotMask();
        for (std::uint32_t slot = 0; slot < GPU_MAX_VERTEX_BUFFER_SLOTS; ++slot)
            if (mask & (1u << slot))
            {
                GpuBuffer* pBuffer = m_VertexBuffers[slot];
                glVertexArrayVertexBuffer(vao, slot, pBuffer ? pBuffer->GLName() : 0, m_Offsets[slot], static_cast<GLsizei>(m_Strides[slot]));
            }
    }
    glVertexArrayElementBuffer(vao, m_pIndexBuffer ? m_pIndexBuffer->GLName() : 0);
    glBindVertexArray(vao);
}

void GpuDeviceContext::ApplyPipelineState()
{
    if (m_TargetsDirty)
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FramebufferFor());
        m_TargetsDirty = false;
    }
    if (m_ViewportsDirty)
    {
        for (std::uint32_t i = 0; i < m_NumViewports; ++i)
        {
            const GpuViewport& vp = m_Viewports[i];
            glViewportIndexedf(i, vp.TopLeftX, vp.TopLeftY, vp.Width, vp.Height);
            glDepthRangeIndexed(i, vp.MinDepth, vp.MaxDepth);
        }
        m_ViewportsDirty = false;
    }
    if (m_RasterizerDirty)
    {
        ApplyRasterizer();
        m_RasterizerDirty = false;
    }
    if (m_BlendDirty)
    {
        ApplyBlend();
        m_BlendDirty = false;
    }
    if (m_DepthStencilDirty)
    {
        ApplyDepthStencil();
        m_DepthStencilDirty = false;
    }
    if (m_VertexInputDirty)
    {
        ApplyVertexInput();
        m_VertexInputDirty = false;
    }
}

void GpuDeviceContext::InvalidateGLState()
{
    m_TargetsDirty = m_ViewportsDirty = m_RasterizerDirty = m_BlendDirty = m_DepthStencilDirty = m_VertexInputDirty = true;
    m_GLProgram = kUnknownGL;
    m_GLTextures.fill(kUnknownGL);
    m_GLSamplers.fill(kUnknownGL);
}

void GpuDeviceContext::UseGLProgram(unsigned int program)
{
    if (program == m_GLProgram)
        return;
    glUseProgram(program);
    m_GLProgram = program;
}

void GpuDeviceContext::BindGLTextureUnit(unsigned int unit, unsigned int texture, unsigned int sampler)
{
    const bool cached = unit < kCachedUnits;
    if (!cached || m_GLTextures[unit] != texture)
    {
        glBindTextureUnit(unit, texture);
        if (cached)
            m_GLTextures[unit] = texture;
    }
    if (!cached || m_GLSamplers[unit] != sampler)
    {
        glBindSampler(unit, sampler);
        if (cached)
            m_GLSamplers[unit] = sampler;
    }
}

void GpuDeviceContext::ForgetGLTexture(unsigned int texture)
{
    for (unsigned int& bound : m_GLTextures)
        if (bound == texture)
            bound = kUnknownGL;
}

void GpuDeviceContext::ForgetGLSampler(unsigned int sampler)
{
    for (unsigned int& bound : m_GLSamplers)
        if (bound == sampler)
            bound = kUnknownGL;
}

void GpuDeviceContext::ForgetGLProgram(unsigned int program)
{
    if (m_GLProgram == program)
        m_GLProgram = kUnknownGL;
}

bool GpuDeviceContext::PrepareDraw()
{
    if (DrawMode(m_Topology) == NoDrawMode)
        return false;
    ApplyPipelineState();
    return true;
}

void GpuDeviceContext::Draw(std::uint32_t vertexCount, std::uint32_t startVertexLocation)
{
    if (vertexCount == 0 || !PrepareDraw())
        return;
    NoteVertexReads(startVertexLocation, vertexCount);
    glDrawArrays(DrawMode(m_Topology), static_cast<GLint>(startVertexLocation), static_cast<GLsizei>(vertexCount));
}

void GpuDeviceContext::DrawInstanced(std::uint32_t vertexCountPerInstance, std::uint32_t instanceCount, std::uint32_t startVertexLocation, std::uint32_t startInstanceLocation)
{
    if (vertexCountPerInstance == 0 || instanceCount == 0 || !PrepareDraw())
        return;
    NoteVertexReads(0, 0);
    glDrawArraysInstancedBaseInstance(DrawMode(m_Topology), static_cast<GLint>(startVertexLocation), static_cast<GLsizei>(vertexCountPerInstance),
                                      static_cast<GLsizei>(instanceCount), startInstanceLocation);
}

void GpuDeviceContext::DrawIndexed(std::uint32_t indexCount, std::uint32_t startIndexLocation, std::int32_t baseVertexLocation)
{
    DrawIndexedInstanced(indexCount, 1, startIndexLocation, baseVertexLocation, 0);
}

void GpuDeviceContext::DrawIndexedInstanced(std::uint32_t indexCountPerInstance, std::uint32_t instanceCount, std::uint32_t startIndexLocation, std::int32_t baseVertexLocation,
                                            std::uint32_t startInstanceLocation)
{
    if (indexCountPerInstance == 0 || instanceCount == 0 || !m_pIndexBuffer)
        return;
    GLenum type = 0;
    std::uint32_t size = 0;
    if (m_IndexFormat == GpuFormat::R16_UINT)
    {
        type = GL_UNSIGNED_SHORT;
        size = 2;
    }
    else if (m_IndexFormat == GpuFormat::R32_UINT)
    {
        type = GL_UNSIGNED_INT;
        size = 4;
    }
    else
        return;
    if (!PrepareDraw())
        return;
    NoteVertexReads(0, 0);
    const auto offset = static_cast<std::uintptr_t>(m_IndexOffset) + static_cast<std::uintptr_t>(startIndexLocation) * size;
    glDrawElementsInstancedBaseVertexBaseInstance(DrawMode(m_Topology), static_cast<GLsizei>(indexCountPerInstance), type,
                                                  reinterpret_cast<const void*>(offset), static_cast<GLsizei>(instanceCount), baseVertexLocation,
                                                  startInstanceLocation);
}

void GpuDeviceContext::SetOverwriteCheck(bool enabled)
{
    m_OverwriteCheck = enabled;
    m_OverwriteCount = 0;
}

void GpuDeviceContext::NoteVertexReads(std::uint32_t firstVertex, std::uint32_t vertexCount)
{
    if (!m_OverwriteCheck || !m_pInputLayout)
        return;
    const std::uint32_t mask = m_pInputLayout->SlotMask();
    for (std::uint32_t slot = 0; slot < GPU_MAX_VERTEX_BUFFER_SLOTS; ++slot)
    {
        GpuBuffer* pBuffer = m_VertexBuffers[slot];
        if (!(mask & (1u << slot)) || !pBuffer || pBuffer->Desc().Usage != GpuUsage::Dynamic)
            continue;
        const std::uint64_t size = pBuffer->Desc().ByteWidth;
        std::uint64_t begin = m_Offsets[slot];
        std::uint64_t end = size;
        if (vertexCount > 0)
        {
            begin += std::uint64_t(firstVertex) * m_Strides[slot];
            end = begin + std::uint64_t(vertexCount) * m_Strides[slot];
        }
        begin = std::min(begin, size);
        end = std::min(end, size);
        if (begin >= end)
            continue;
        const bool empty = pBuffer->m_InUseBegin >= pBuffer->m_InUseEnd;
        pBuffer->m_InUseBegin = empty ? static_cast<std::uint32_t>(begin) : std::min(pBuffer->m_InUseBegin, static_cast<std::uint32_t>(begin));
        pBuffer->m_InUseEnd = empty ? static_cast<std::uint32_t>(end) : std::max(pBuffer->m_InUseEnd, static_cast<std::uint32_t>(end));
    }
}

void GpuDeviceContext::BeginOverwriteCheck(GpuBuffer* pBuffer, GpuMap mapType)
{
    pBuffer->m_InUseBefore.clear();
    if (mapType == GpuMap::WriteDiscard)
    {
        // Fresh storage: what earlier draws read is no longer in this buffer.
        pBuffer->m_InUseBegin = pBuffer->m_InUseEnd = 0;
        return;
    }
    if (mapType != GpuMap::WriteNoOverwrite || pBuffer->m_InUseBegin >= pBuffer->m_InUseEnd)
        return;
    pBuffer->m_InUseBefore.resize(pBuffer->m_InUseEnd - pBuffer->m_InUseBegin);
    glGetNamedBufferSubData(pBuffer->GLName(), pBuffer->m_InUseBegin, static_cast<GLsizeiptr>(pBuffer->m_InUseBefore.size()),
                            pBuffer->m_InUseBefore.data());
}

void GpuDeviceContext::EndOverwriteCheck(GpuBuffer* pBuffer)
{
    if (pBuffer->m_InUseBefore.empty())
        return;
    std::vector<unsigned char> after(pBuffer->m_InUseBefore.size());
    glGetNamedBufferSubData(pBuffer->GLName(), pBuffer->m_InUseBegin, static_cast<GLsizeiptr>(after.size()), after.data());
    if (after != pBuffer->m_InUseBefore)
        ++m_OverwriteCount;
    pBuffer->m_InUseBefore.clear();
}

HRESULT GpuDeviceContext::Map(GpuResource* pResource, std::uint32_t subresource, GpuMap mapType, std::uint32_t, GpuMappedSubresource* pMapped)
{
    if (!pResource || !pMapped)
        return E_INVALIDARG;
    *pMapped = {};
    if (pResource->GetType() == GpuResourceDimension::Buffer)
    {
        auto* pBuffer = static_cast<GpuBuffer*>(pResource);
        const GpuBufferDesc& desc = pBuffer->Desc();
        if (subresource != 0 || pBuffer->m_Mapped)
            return E_INVALIDARG;
        const GLbitfield access = GpuBufferMapAccess(desc, mapType);
        if (access == 0)
            return E_INVALIDARG;
        if (m_OverwriteCheck)
            BeginOverwriteCheck(pBuffer, mapType);
        void* pData = glMapNamedBufferRange(pBuffer->GLName(), 0, desc.ByteWidth, access);
        if (!pData)
            return E_OUTOFMEMORY;
        pBuffer->m_Mapped = true;
        pMapped->pData = pData;
        pMapped->RowPitch = desc.ByteWidth;
        pMapped->DepthPitch = desc.ByteWidth;
        return S_OK;
    }
    auto* pTexture = static_cast<GpuTexture2D*>(pResource);
    const GpuTexture2DDesc& desc = pTexture->Desc();
    if (pTexture->m_MappedSubresource >= 0 || subresource >= desc.MipLevels * desc.ArraySize)
        return E_INVALIDARG;
    const bool dynamicWrite = desc.Usage == GpuUsage::Dynamic && mapType == GpuMap::WriteDiscard;
    const bool staging = desc.Usage == GpuUsage::Staging && mapType != GpuMap::WriteDiscard && mapType != GpuMap::WriteNoOverwrite;
    if (!dynamicWrite && !staging)
        return E_INVALIDARG;
    const std::uint32_t mip = subresource % desc.MipLevels;
    const std::uint32_t slice = subresource / desc.MipLevels;
    const std::uint32_t width = std::max(1u, desc.Width >> mip);
    const std::uint32_t height = std::max(1u, desc.Height >> mip);
    const std::uint32_t pitch = GpuRowPitch(desc.Format, width);
    const std::uint32_t rows = GpuRowCount(desc.Format, height);
    pTexture->m_MapBuffer.assign(static_cast<std::size_t>(pitch) * rows, 0);
    if (mapType == GpuMap::Read || mapType == GpuMap::ReadWrite)
    {
        const GpuGLFormat gl = GpuGLTextureFormat(desc.Format, desc.BindFlags);
        const auto size = static_cast<GLsizei>(pTexture->m_MapBuffer.size());
        if (gl.Compressed)
            glGetCompressedTextureSubImage(pTexture->GLName(), static_cast<GLint>(mip), 0, 0, static_cast<GLint>(slice), width, height, 1, size, pTexture->m_MapBuffer.data());
        else
            glGetTextureSubImage(pTexture->GLName(), static_cast<GLint>(mip), 0, 0, static_cast<GLint>(slice), width, height, 1, gl.Format, gl.Type, size,
                                 pTexture->m_MapBuffer.data());
    }
    pTexture->m_MappedSubresource = static_cast<int>(subresource);
    pTexture->m_MapType = mapType;
    pMapped->pData = pTexture->m_MapBuffer.data();
    pMapped->RowPitch = pitch;
    pMapped->DepthPitch = pitch * rows;
    return S_OK;
}

void GpuDeviceContext::Unmap(GpuResource* pResource, std::uint32_t subresource)
{
    if (!pResource)
        return;
    if (pResource->GetType() == GpuResourceDimension::Buffer)
    {
        auto* pBuffer = static_cast<GpuBuffer*>(pResource);
        if (pBuffer->m_Mapped)
        {
            glUnmapNamedBuffer(pBuffer->GLName());
            pBuffer->m_Mapped = false;
            EndOverwriteCheck(pBuffer);
        }
        return;
    }
    auto* pTexture = static_cast<GpuTexture2D*>(pResource);
    if (pTexture->m_MappedSubresource != static_cast<int>(subresource))
        return;
    const GpuTexture2DDesc& desc = pTexture->Desc();
    if (pTexture->m_MapType != GpuMap::Read)
    {
        const std::uint32_t mip = subresource % desc.MipLevels;
        const std::uint32_t slice = subresource / desc.MipLevels;
        GpuUploadTextureRegion(pTexture, mip, slice, 0, 0, std::max(1u, desc.Width >> mip), std::max(1u, desc.Height >> mip), pTexture->m_MapBuffer.data(), 0);
    }
    pTexture->m_MappedSubresource = -1;
    pTexture->m_MapBuffer.clear();
    pTexture->m_MapBuffer.shrink_to_fit();
}

void GpuDeviceContext::UpdateSubresource(GpuResource* pResource, std::uint32_t subresource, const GpuBox* pBox, const void* pData, std::uint32_t rowPitch, std::uint32_t)
{
    if (!pResource || !pData)
        return;
    if (pResource->GetType() == GpuResourceDimension::Buffer)
    {
        auto* pBuffer = static_cast<GpuBuffer*>(pResource);
        const GpuBufferDesc& desc = pBuffer->Desc();
        if (desc.Usage != GpuUsage::Default || subresource != 0)
            return;
        std::uint32_t offset = 0;
        std::uint32_t size = desc.ByteWidth;
        if (pBox)
        {
            if (pBox->right <= pBox->left || pBox->right > desc.ByteWidth)
                return;
            offset = pBox->left;
            size = pBox->right - pBox->left;
        }
        glNamedBufferSubData(pBuffer->GLName(), offset, size, pData);
        return;
    }
    auto* pTexture = static_cast<GpuTexture2D*>(pResource);
    const GpuTexture2DDesc& desc = pTexture->Desc();
    if (desc.Usage != GpuUsage::Default || subresource >= desc.MipLevels * desc.ArraySize)
        return;
    const std::uint32_t mip = subresource % desc.MipLevels;
    const std::uint32_t slice = subresource / desc.MipLevels;
    const std::uint32_t width = std::max(1u, desc.Width >> mip);
    const std::uint32_t height = std::max(1u, desc.Height >> mip);
    GpuBox box{0, 0, 0, width, height, 1};
    if (pBox)
        box = *pBox;
    if (box.right <= box.left || box.bottom <= box.top || box.right > width || box.bottom > height)
        return;
    GpuUploadTextureRegion(pTexture, mip, slice, box.left, box.top, box.right - box.left, box.bottom - box.top, pData, rowPitch);
}

void GpuDeviceContext::CopyResource(GpuResource* pDestination, GpuResource* pSource)
{
    if (!pDestination || !pSource || pDestination == pSource || pDestination->GetType() != pSource->GetType())
        return;
    if (pSource->GetType() == GpuResourceDimension::Buffer)
    {
        auto* pDst = static_cast<GpuBuffer*>(pDestination);
        auto* pSrc = static_cast<GpuBuffer*>(pSource);
        if (pDst->Desc().ByteWidth != pSrc->Desc().ByteWidth)
            return;
        glCopyNamedBufferSubData(pSrc->GLName(), pDst->GLName(), 0, 0, pSrc->Desc().ByteWidth);
        return;
    }
    auto* pDst = static_cast<GpuTexture2D*>(pDestination);
    auto* pSrc = static_cast<GpuTexture2D*>(pSource);
    const GpuTexture2DDesc& s = pSrc->Desc();
    const GpuTexture2DDesc& d = pDst->Desc();
    if (s.Width != d.Width || s.Height != d.Height || s.MipLevels != d.MipLevels || s.ArraySize != d.ArraySize)
        return;
    for (std::uint32_t mip = 0; mip < s.MipLevels; ++mip)
        glCopyImageSubData(pSrc->GLName(), pSrc->GLTarget(), static_cast<GLint>(mip), 0, 0, 0, pDst->GLName(), pDst->GLTarget(), static_cast<GLint>(mip), 0, 0, 0,
                           std::max(1u, s.Width >> mip), std::max(1u, s.Height >> mip), s.ArraySize);
}

void GpuDeviceContext::GenerateMips(GpuShaderResourceView* pView)
{
    if (!pView || pView->Resource()->GetType() != GpuResourceDimension::Texture2D)
        return;
    auto* pTexture = static_cast<GpuTexture2D*>(pView->Resource());
    if (GpuIsBlockCompressed(pTexture->Desc().Format) || pTexture->Desc().MipLevels < 2)
        return;
    glGenerateTextureMipmap(pTexture->GLName());
}

void GpuDeviceContext::ClearState()
{
    for (auto& pView : m_RenderTargets)
        Assign(pView, static_cast<GpuRenderTargetView*>(nullptr));
    m_NumRenderTargets = 0;
    Assign(m_pDepthView, static_cast<GpuDepthStencilView*>(nullptr));
    Assign(m_pBlendState, static_cast<GpuBlendState*>(nullptr));
    std::fill(std::begin(m_BlendFactor), std::end(m_BlendFactor), 1.0f);
    m_SampleMask = 0xFFFFFFFFu;
    Assign(m_pDepthStencilState, static_cast<GpuDepthStencilState*>(nullptr));
    m_StencilRef = 0;
    Assign(m_pRasterizerState, static_cast<GpuRasterizerState*>(nullptr));
    m_NumViewports = 0;
    m_NumScissors = 0;
    Assign(m_pInputLayout, static_cast<GpuInputLayout*>(nullptr));
    for (std::uint32_t slot = 0; slot < GPU_MAX_VERTEX_BUFFER_SLOTS; ++slot)
    {
        Assign(m_VertexBuffers[slot], static_cast<GpuBuffer*>(nullptr));
        m_Strides[slot] = m_Offsets[slot] = 0;
    }
    Assign(m_pIndexBuffer, static_cast<GpuBuffer*>(nullptr));
    m_IndexFormat = GpuFormat::UNKNOWN;
    m_IndexOffset = 0;
    m_Topology = GpuPrimitiveTopology::Undefined;
    const bool alive = GLAlive();
    for (std::uint32_t slot = 0; slot < GPU_MAX_SHADER_RESOURCE_SLOTS; ++slot)
        if (m_ShaderResources[slot])
        {
            Assign(m_ShaderResources[slot], static_cast<GpuShaderResourceView*>(nullptr));
            if (alive)
                glBindTextureUnit(slot, 0);
        }
    for (std::uint32_t slot = 0; slot < GPU_MAX_SAMPLER_SLOTS; ++slot)
        if (m_Samplers[slot])
        {
            Assign(m_Samplers[slot], static_cast<GpuSamplerState*>(nullptr));
            if (alive)
                glBindSampler(slot, 0);
        }
    // Units bound through BindGLTextureUnit are not tracked above: InvalidateGLState forgets them all.
    InvalidateGLState();
}

void GpuDeviceContext::Flush() { glFlush(); }

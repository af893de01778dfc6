/*
 * Keeps the immediate context's bindings and state, each held with one counted reference, and
 * pushes them to the back end lazily. Setters mark a dirty group, and ApplyPipelineState sends
 * only the dirty groups before each draw. Shader resources and samplers are the exception: they go
 * to the back end at once. Depth-stencil clears are skipped when the view's clear record shows the
 * texture still holds the requested values; write counters and a state epoch decide whether a
 * record is still current. Buffers map straight through the back end, with an optional check that
 * a no-overwrite map left the bytes earlier draws read unchanged, while texture maps work on a CPU
 * copy that Unmap uploads. Bad arguments are noted in the device's refusal log instead of reaching
 * the back end, and ClearState (also run by the destructor) drops every reference.
 */
#include "platform/gpu/GpuDeviceContext.h"

#include "platform/gpu/GpuBackEnd.h"

#include <algorithm>
#include <cstring>

using R = GpuRefusal;

// Unmap passes a row pitch of 0 with its map buffer; UpdateSubresource passes the caller's pitch.
HRESULT GpuUploadTextureRegion(GpuTexture2D* pTexture, const GpuTextureRegion& region, const void* pData,
                               std::uint32_t rowPitch);

namespace
{
// Takes a reference on the new object before dropping the old one. A slot that already holds the
// object returns early, so its count is unchanged. Null is allowed on either side.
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

// Undefined (the topology after ClearState) and any value not listed make PrepareDraw refuse the
// draw with DrawTopology.
bool IsDrawable(GpuPrimitiveTopology topology)
{
    switch (topology)
    {
    case GpuPrimitiveTopology::PointList:
    case GpuPrimitiveTopology::LineList:
    case GpuPrimitiveTopology::LineStrip:
    case GpuPrimitiveTopology::TriangleList:
    case GpuPrimitiveTopology::TriangleStrip:
    case GpuPrimitiveTopology::LineListAdj:
    case GpuPrimitiveTopology::LineStripAdj:
    case GpuPrimitiveTopology::TriangleListAdj:
    case GpuPrimitiveTopology::TriangleStripAdj: return true;
    default: return false;
    }
}

// Whether a buffer of this description may be mapped in this mode.
bool BufferMapAllowed(const GpuBufferDesc& desc, GpuMap mapType)
{
    const bool canRead = (desc.CPUAccessFlags & GPU_CPU_ACCESS_READ) != 0;
    const bool canWrite = (desc.CPUAccessFlags & GPU_CPU_ACCESS_WRITE) != 0;
    // Dynamic buffers accept only the two write modes, whatever their CPU access flags say.
    if (desc.Usage == GpuUsage::Dynamic)
        return mapType == GpuMap::WriteDiscard || mapType == GpuMap::WriteNoOverwrite;
    // Staging modes need the matching flags: ReadWrite needs both the read and the write flag, and
    // Read needs only the read flag.
    if (desc.Usage == GpuUsage::Staging)
        return (mapType == GpuMap::Read && canRead) || (mapType == GpuMap::Write && canWrite) ||
               (mapType == GpuMap::ReadWrite && canRead && canWrite);
    // Any other usage, such as Default, is never mappable.
    return false;
}

// Default-constructed descriptions stand in when no state object is bound, so binding null applies
// the defaults.
const GpuRasterizerDesc kDefaultRasterizer;
const GpuBlendDesc kDefaultBlend;
const GpuDepthStencilDesc kDefaultDepthStencil;
}

void GpuInternal::ApplyPipelineState(GpuDeviceContext* pContext)
{
    if (pContext)
        pContext->ApplyPipelineState();
}

// Passing true also bumps the state epoch, which makes every depth-stencil clear record stale so
// the next clear really runs.
void GpuInternal::InvalidateState(GpuDeviceContext* pContext)
{
    if (pContext)
        pContext->InvalidateState(true);
}

// Marks everything dirty but keeps the epoch, so clear records stay valid.
void GpuInternal::InvalidateBindings(GpuDeviceContext* pContext)
{
    if (pContext)
        pContext->InvalidateState(false);
}

// Unlike the three helpers above, this one and the next two dereference the context without a null
// check.
void GpuInternal::UseProgram(GpuDeviceContext* pContext, GpuNative program) { pContext->m_BackEnd.UseProgram(program); }

void GpuInternal::BindTextureUnit(GpuDeviceContext* pContext, std::uint32_t unit, GpuNative texture, GpuNative sampler)
{
    pContext->m_BackEnd.BindTextureUnit(unit, texture, sampler);
}

void GpuInternal::ForgetProgram(GpuDeviceContext* pContext, GpuNative program)
{
    pContext->m_BackEnd.ForgetProgram(program);
}

// The token taken from the device supplies the refusal log returned by Refusals().
GpuDeviceContext::GpuDeviceContext(GpuDevice* pDevice) : m_pDevice(pDevice), m_BackEnd(GpuInternal::BackEnd(*pDevice))
{
    m_Token = GpuInternal::Token(*pDevice);
}

GpuDeviceContext::~GpuDeviceContext()
{
    // Releases every reference the context holds. Context objects are handed back only if the back
    // end still exists.
    ClearState();
    if (BackEndAlive())
        m_BackEnd.ReleaseContextObjects();
}

GpuRefusalLog& GpuDeviceContext::Refusals() const { return m_Token->Refusals; }

// The caller receives a reference and must Release it.
void GpuDeviceContext::GetDevice(GpuDevice** ppDevice)
{
    m_pDevice->AddRef();
    *ppDevice = m_pDevice;
}

void GpuDeviceContext::ClearRenderTargetView(GpuRenderTargetView* pView, const float colorRGBA[4])
{
    // A null view or colour is ignored and not logged.
    if (!pView || !colorRGBA)
        return;
    // Clears ignore the scissor rectangle and the write mask, so the back
    // end may change both.
    m_BackEnd.ClearRenderTarget(*pView, colorRGBA);
    // The next draw reapplies scissor and write mask, since the clear may have changed them.
    m_RasterizerDirty = true;
    m_BlendDirty = true;
}

void GpuDeviceContext::ClearDepthStencilView(GpuDepthStencilView* pView, std::uint32_t clearFlags, float depth,
                                             std::uint8_t stencil)
{
    if (!pView)
        return;
    const bool clearDepth = (clearFlags & GPU_CLEAR_DEPTH) != 0;
    // A stencil flag on a view without stencil is dropped, so it can't prevent the skip.
    const bool clearStencil = (clearFlags & GPU_CLEAR_STENCIL) != 0 && pView->HasStencil();
    // A shadow map or a post effect's depth buffer is cleared every frame and
    // never written: the clear of a buffer that already holds its values is
    // dropped (a whole-buffer write on a software rasteriser).
    GpuDepthStencilView::ClearRecord& record = pView->m_LastClear;
    GpuTexture2D* pTexture = pView->Texture();
    // The record counts only if the texture has not been written since the record was made and no
    // ClearState or InvalidateState(true) has run since.
    const bool known = pTexture && record.Writes == pTexture->m_Writes && record.Epoch == m_StateEpoch;
    // For example, the record holds depth 1.0 and a depth-only clear asks for 1.0: depthHeld is
    // true, stencilHeld is true because stencil was not asked for, and the call returns. A request
    // for 0.5 clears.
    const bool depthHeld = !clearDepth || (known && record.HasDepth && record.Depth == depth);
    const bool stencilHeld = !clearStencil || (known && record.HasStencil && record.Stencil == stencil);
    if (depthHeld && stencilHeld)
        return;
    m_BackEnd.ClearDepthStencil(*pView, clearDepth, clearStencil, depth, stencil);
    // Other views of the texture no longer know what it holds; this one does.
    GpuInternal::NoteWrite(pTexture);
    // Values this clear leaves alone are kept only while the record is still current. For example,
    // an earlier depth+stencil clear followed by a depth-only clear keeps the stored stencil.
    const bool keepDepth = known && record.HasDepth && !clearDepth;
    const bool keepStencil = known && record.HasStencil && !clearStencil;
    record.HasDepth = clearDepth || keepDepth;
    record.Depth = clearDepth ? depth : record.Depth;
    record.HasStencil = clearStencil || keepStencil;
    record.Stencil = clearStencil ? stencil : record.Stencil;
    // The count is read after NoteWrite, so this view's record matches the texture's new count. A
    // view without a texture stores 0 and is never known, so it always clears.
    record.Writes = pTexture ? pTexture->m_Writes : 0;
    record.Epoch = m_StateEpoch;
    // Same reason as the colour clear: the back end may change these while clearing.
    m_RasterizerDirty = true;
    m_DepthStencilDirty = true;
}

void GpuDeviceContext::OMSetRenderTargets(std::uint32_t numViews, GpuRenderTargetView* const* ppViews,
                                          GpuDepthStencilView* pDepthView)
{
    // Counts above the maximum are clamped. Slots past numViews, and every slot when ppViews is
    // null, are released.
    numViews = std::min(numViews, GPU_MAX_RENDER_TARGETS);
    for (std::uint32_t i = 0; i < GPU_MAX_RENDER_TARGETS; ++i)
        Assign(m_RenderTargets[i], (i < numViews && ppViews) ? ppViews[i] : nullptr);
    m_NumRenderTargets = numViews;
    Assign(m_pDepthView, pDepthView);
    // No same-value check here; targets are always resent on the next draw.
    m_TargetsDirty = true;
}

void GpuDeviceContext::OMGetRenderTargets(std::uint32_t numViews, GpuRenderTargetView** ppViews,
                                          GpuDepthStencilView** ppDepthView)
{
    if (ppViews)
        for (std::uint32_t i = 0; i < numViews; ++i)
        {
            // Slots past the maximum come back null. Each non-null view returned carries a
            // reference for the caller.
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
    // A null factor means all ones, the same value ClearState sets.
    float factor[4];
    for (int i = 0; i < 4; ++i)
        factor[i] = blendFactor ? blendFactor[i] : 1.0f;
    // memcmp compares bit patterns, so 0.0 and -0.0 count as a change; that only costs one extra
    // apply.
    if (pState == m_pBlendState && sampleMask == m_SampleMask && std::memcmp(factor, m_BlendFactor, sizeof factor) == 0)
        return;
    Assign(m_pBlendState, pState);
    std::memcpy(m_BlendFactor, factor, sizeof factor);
    m_SampleMask = sampleMask;
    m_BlendDirty = true;
}

void GpuDeviceContext::OMSetDepthStencilState(GpuDepthStencilState* pState, std::uint32_t stencilRef)
{
    // Same pointer and same reference value: nothing to resend.
    if (pState == m_pDepthStencilState && stencilRef == m_StencilRef)
        return;
    Assign(m_pDepthStencilState, pState);
    m_StencilRef = stencilRef;
    m_DepthStencilDirty = true;
}

void GpuDeviceContext::RSSetViewports(std::uint32_t numViewports, const GpuViewport* pViewports)
{
    // A null array sets zero viewports, and counts are clamped to the maximum.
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
        // Copies at most the caller's capacity, then reports the real count. For example, with 4
        // bound and capacity 2, two are copied and *pNumViewports becomes 4. A null array just
        // queries the count.
        const std::uint32_t count = std::min(*pNumViewports, m_NumViewports);
        for (std::uint32_t i = 0; i < count; ++i)
            pViewports[i] = m_Viewports[i];
    }
    *pNumViewports = m_NumViewports;
}

void GpuDeviceContext::RSSetScissorRects(std::uint32_t numRects, const GpuRect* pRects)
{
    // Scissors share the viewport limit. They are applied through the rasterizer group, which is
    // why that group goes dirty.
    numRects = pRects ? std::min(numRects, GPU_MAX_VIEWPORTS) : 0;
    for (std::uint32_t i = 0; i < numRects; ++i)
        m_Scissors[i] = pRects[i];
    m_NumScissors = numRects;
    m_RasterizerDirty = true;
}

void GpuDeviceContext::RSSetState(GpuRasterizerState* pState)
{
    // Rebinding the bound state keeps the rasterizer group clean.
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
    // The vertex-input group covers the layout, the vertex buffers and the index buffer together.
    m_VertexInputDirty = true;
}

void GpuDeviceContext::IASetVertexBuffers(std::uint32_t startSlot, std::uint32_t numBuffers,
                                          GpuBuffer* const* ppBuffers, const std::uint32_t* pStrides,
                                          const std::uint32_t* pOffsets)
{
    // Caller arrays are indexed from 0 while slots start at startSlot; slots past the maximum are
    // dropped. A null array gives a null buffer, stride 0 or offset 0.
    for (std::uint32_t i = 0; i < numBuffers && startSlot + i < GPU_MAX_VERTEX_BUFFER_SLOTS; ++i)
    {
        const std::uint32_t slot = startSlot + i;
        GpuBuffer* pBuffer = ppBuffers ? ppBuffers[i] : nullptr;
        const std::uint32_t stride = pStrides ? pStrides[i] : 0;
        const std::uint32_t offset = pOffsets ? pOffsets[i] : 0;
        // A slot left as it was does not dirty the group.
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

// Not part of any dirty group: the topology is passed with every draw call.
void GpuDeviceContext::IASetPrimitiveTopology(GpuPrimitiveTopology topology) { m_Topology = topology; }

void GpuDeviceContext::SetShaderResources(std::uint32_t startSlot, std::uint32_t numViews,
                                          GpuShaderResourceView* const* ppViews)
{
    for (std::uint32_t i = 0; i < numViews && startSlot + i < GPU_MAX_SHADER_RESOURCE_SLOTS; ++i)
    {
        const std::uint32_t slot = startSlot + i;
        GpuShaderResourceView* pView = ppViews ? ppViews[i] : nullptr;
        Assign(m_ShaderResources[slot], pView);
        // Bound on the back end at once, without a same-pointer check and without a dirty flag.
        m_BackEnd.BindShaderResource(slot, GpuInternal::NativeOf(pView));
    }
}

void GpuDeviceContext::SetSamplers(std::uint32_t startSlot, std::uint32_t numSamplers,
                                   GpuSamplerState* const* ppSamplers)
{
    for (std::uint32_t i = 0; i < numSamplers && startSlot + i < GPU_MAX_SAMPLER_SLOTS; ++i)
    {
        const std::uint32_t slot = startSlot + i;
        GpuSamplerState* pSampler = ppSamplers ? ppSamplers[i] : nullptr;
        Assign(m_Samplers[slot], pSampler);
        // Like shader resources, samplers bypass ApplyPipelineState.
        m_BackEnd.BindSampler(slot, GpuInternal::NativeOf(pSampler));
    }
}

void GpuDeviceContext::ApplyPipelineState()
{
    // Each dirty group is sent once and then marked clean; clean groups cost nothing.
    if (m_TargetsDirty)
    {
        // The count is one past the highest non-null slot. For example, views {A, B, null} give 2,
        // and {null, B} also gives 2, leaving slot 0 empty.
        std::uint32_t colourCount = 0;
        for (std::uint32_t i = 0; i < m_NumRenderTargets; ++i)
            if (m_RenderTargets[i])
                colourCount = i + 1;
        m_BackEnd.ApplyTargets(m_RenderTargets.data(), colourCount, m_pDepthView);
        m_TargetsDirty = false;
    }
    if (m_ViewportsDirty)
    {
        m_BackEnd.ApplyViewports(m_Viewports.data(), m_NumViewports);
        m_ViewportsDirty = false;
    }
    if (m_RasterizerDirty)
    {
        // Scissor rectangles and the viewport count are sent with the rasterizer description.
        m_BackEnd.ApplyRasterizer(m_pRasterizerState ? m_pRasterizerState->Desc() : kDefaultRasterizer,
                                  m_Scissors.data(), m_NumScissors, m_NumViewports);
        m_RasterizerDirty = false;
    }
    if (m_BlendDirty)
    {
        m_BackEnd.ApplyBlend(m_pBlendState ? m_pBlendState->Desc() : kDefaultBlend, m_BlendFactor, m_SampleMask);
        m_BlendDirty = false;
    }
    if (m_DepthStencilDirty)
    {
        m_BackEnd.ApplyDepthStencil(m_pDepthStencilState ? m_pDepthStencilState->Desc() : kDefaultDepthStencil,
                                    m_StencilRef);
        m_DepthStencilDirty = false;
    }
    if (m_VertexInputDirty)
    {
        m_BackEnd.ApplyVertexInput(m_pInputLayout, m_VertexBuffers.data(), m_Strides.data(), m_Offsets.data(),
                                   m_pIndexBuffer);
        m_VertexInputDirty = false;
    }
}

void GpuDeviceContext::InvalidateState(bool contentsChanged)
{
    // Only a change of contents advances the epoch; both modes resend every group.
    if (contentsChanged)
        ++m_StateEpoch;
    m_TargetsDirty = m_ViewportsDirty = m_RasterizerDirty = m_BlendDirty = m_DepthStencilDirty = m_VertexInputDirty =
        true;
    m_BackEnd.InvalidateState();
}

bool GpuDeviceContext::PrepareDraw()
{
    // A bad topology is logged and nothing is applied.
    if (!IsDrawable(m_Topology))
    {
        Refusals().Note(R::DrawTopology);
        return false;
    }
    // Applies state before noting writes, so the depth view checked below is the one actually
    // bound.
    ApplyPipelineState();
    if (m_pDepthView)
    {
        // GL writes depth only with the test on; stencil only with its test on.
        const GpuDepthStencilDesc& desc = m_pDepthStencilState ? m_pDepthStencilState->Desc() : kDefaultDepthStencil;
        // A depth texture counts as written only when the state allows writes. For example,
        // DepthEnable with mask Zero and stencil off records no write, so the next identical clear
        // is still skipped.
        if ((desc.DepthEnable && desc.DepthWriteMask == GpuDepthWriteMask::All) ||
            (desc.StencilEnable && desc.StencilWriteMask != 0))
            GpuInternal::NoteWrite(m_pDepthView->Texture());
    }
    return true;
}

void GpuDeviceContext::Draw(std::uint32_t vertexCount, std::uint32_t startVertexLocation)
{
    // A zero count returns before the topology check, so nothing is logged.
    if (vertexCount == 0 || !PrepareDraw())
        return;
    // Records the exact vertex range for the overwrite check.
    NoteVertexReads(startVertexLocation, vertexCount);
    m_BackEnd.Draw(m_Topology, vertexCount, 1, startVertexLocation, 0);
}

void GpuDeviceContext::DrawInstanced(std::uint32_t vertexCountPerInstance, std::uint32_t instanceCount,
                                     std::uint32_t startVertexLocation, std::uint32_t startInstanceLocation)
{
    if (vertexCountPerInstance == 0 || instanceCount == 0 || !PrepareDraw())
        return;
    // (0, 0) marks each dynamic buffer from its offset to its end, because the vertex range is not
    // computed for instanced draws.
    NoteVertexReads(0, 0);
    m_BackEnd.Draw(m_Topology, vertexCountPerInstance, instanceCount, startVertexLocation, startInstanceLocation);
}

void GpuDeviceContext::DrawIndexed(std::uint32_t indexCount, std::uint32_t startIndexLocation,
                                   std::int32_t baseVertexLocation)
{
    DrawIndexedInstanced(indexCount, 1, startIndexLocation, baseVertexLocation, 0);
}

void GpuDeviceContext::DrawIndexedInstanced(std::uint32_t indexCountPerInstance, std::uint32_t instanceCount,
                                            std::uint32_t startIndexLocation, std::int32_t baseVertexLocation,
                                            std::uint32_t startInstanceLocation)
{
    // Empty draws return without checking the index buffer.
    if (indexCountPerInstance == 0 || instanceCount == 0)
        return;
    std::uint32_t size = 0;
    // The index size comes from the format; no index buffer, or any other format, is refused with
    // DrawIndexBuffer.
    if (m_pIndexBuffer && m_IndexFormat == GpuFormat::R16_UINT)
        size = 2;
    else if (m_pIndexBuffer && m_IndexFormat == GpuFormat::R32_UINT)
        size = 4;
    else
    {
        Refusals().Note(R::DrawIndexBuffer);
        return;
    }
    if (!PrepareDraw())
        return;
    NoteVertexReads(0, 0);
    // Widened before the multiply so it cannot wrap in 32 bits. For example, offset 64, start 10
    // and R16 give byte 84.
    const auto offset =
        static_cast<std::uintptr_t>(m_IndexOffset) + static_cast<std::uintptr_t>(startIndexLocation) * size;
    m_BackEnd.DrawIndexed(m_Topology, m_IndexFormat, indexCountPerInstance, instanceCount, offset, baseVertexLocation,
                          startInstanceLocation);
}

void GpuDeviceContext::SetOverwriteCheck(bool enabled)
{
    // Toggling the check also resets the count of overwrites seen.
    m_OverwriteCheck = enabled;
    m_OverwriteCount = 0;
}

void GpuDeviceContext::NoteVertexReads(std::uint32_t firstVertex, std::uint32_t vertexCount)
{
    // Without a layout, no buffer slot is known to be read.
    if (!m_OverwriteCheck || !m_pInputLayout)
        return;
    // Only slots the layout uses, holding Dynamic buffers, are tracked.
    const std::uint32_t mask = m_pInputLayout->SlotMask();
    for (std::uint32_t slot = 0; slot < GPU_MAX_VERTEX_BUFFER_SLOTS; ++slot)
    {
        GpuBuffer* pBuffer = m_VertexBuffers[slot];
        if (!(mask & (1u << slot)) || !pBuffer || pBuffer->Desc().Usage != GpuUsage::Dynamic)
            continue;
        const std::uint64_t size = pBuffer->Desc().ByteWidth;
        std::uint64_t begin = m_Offsets[slot];
        std::uint64_t end = size;
        // For example, stride 16, offset 32, first vertex 4 and count 10 give begin 96 and end
        // 256, then both are clamped to ByteWidth. A count of 0 covers the offset to the end.
        if (vertexCount > 0)
        {
            begin += std::uint64_t(firstVertex) * m_Strides[slot];
            end = begin + std::uint64_t(vertexCount) * m_Strides[slot];
        }
        begin = std::min(begin, size);
        end = std::min(end, size);
        if (begin >= end)
            continue;
        // An empty range is replaced rather than merged, so a stale 0..0 cannot drag begin down to
        // 0. Ranges then grow as a union until a discard map resets them.
        const bool empty = pBuffer->m_InUseBegin >= pBuffer->m_InUseEnd;
        pBuffer->m_InUseBegin = empty ? static_cast<std::uint32_t>(begin)
                                      : std::min(pBuffer->m_InUseBegin, static_cast<std::uint32_t>(begin));
        pBuffer->m_InUseEnd =
            empty ? static_cast<std::uint32_t>(end) : std::max(pBuffer->m_InUseEnd, static_cast<std::uint32_t>(end));
    }
}

void GpuDeviceContext::BeginOverwriteCheck(GpuBuffer* pBuffer, GpuMap mapType)
{
    // Drops any snapshot left over from an earlier map.
    pBuffer->m_InUseBefore.clear();
    if (mapType == GpuMap::WriteDiscard)
    {
        // Fresh storage: what earlier draws read is no longer in this buffer.
        pBuffer->m_InUseBegin = pBuffer->m_InUseEnd = 0;
        return;
    }
    // Only a no-overwrite map over a recorded, non-empty range takes a snapshot; other modes leave
    // the range as it is.
    if (mapType != GpuMap::WriteNoOverwrite || pBuffer->m_InUseBegin >= pBuffer->m_InUseEnd)
        return;
    // Snapshots the in-use bytes before the map hands out a pointer.
    pBuffer->m_InUseBefore.resize(pBuffer->m_InUseEnd - pBuffer->m_InUseBegin);
    m_BackEnd.ReadBuffer(*pBuffer, pBuffer->m_InUseBegin, static_cast<std::uint32_t>(pBuffer->m_InUseBefore.size()),
                         pBuffer->m_InUseBefore.data());
}

void GpuDeviceContext::EndOverwriteCheck(GpuBuffer* pBuffer)
{
    // No snapshot means there is nothing to compare.
    if (pBuffer->m_InUseBefore.empty())
        return;
    std::vector<unsigned char> after(pBuffer->m_InUseBefore.size());
    // Runs after UnmapBuffer, so this read sees what the caller wrote. Any difference adds one per
    // map, however many bytes changed.
    m_BackEnd.ReadBuffer(*pBuffer, pBuffer->m_InUseBegin, static_cast<std::uint32_t>(after.size()), after.data());
    if (after != pBuffer->m_InUseBefore)
        ++m_OverwriteCount;
    pBuffer->m_InUseBefore.clear();
}

HRESULT GpuDeviceContext::Map(GpuResource* pResource, std::uint32_t subresource, GpuMap mapType, std::uint32_t,
                              GpuMappedSubresource* pMapped)
{
    // Null arguments are refused with an HRESULT from the log.
    if (!pResource || !pMapped)
        return Refusals().Refuse(R::MapArgument);
    *pMapped = {};
    if (pResource->GetType() == GpuResourceDimension::Buffer)
    {
        auto* pBuffer = static_cast<GpuBuffer*>(pResource);
        const GpuBufferDesc& desc = pBuffer->Desc();
        // A buffer maps only as subresource 0 and only once at a time.
        if (subresource != 0 || pBuffer->m_Mapped)
            return Refusals().Refuse(R::MapSubresource);
        if (!BufferMapAllowed(desc, mapType))
            return Refusals().Refuse(R::MapMode);
        // Runs before MapBuffer so the snapshot holds the contents before the caller writes.
        if (m_OverwriteCheck)
            BeginOverwriteCheck(pBuffer, mapType);
        void* pData = m_BackEnd.MapBuffer(*pBuffer, mapType);
        // When the back end returns null, the buffer stays unmapped and the check's snapshot is
        // left in place.
        if (!pData)
            return E_OUTOFMEMORY;
        pBuffer->m_Mapped = true;
        pMapped->pData = pData;
        // A buffer has one row, so both pitches are its full size.
        pMapped->RowPitch = desc.ByteWidth;
        pMapped->DepthPitch = desc.ByteWidth;
        return S_OK;
    }
    auto* pTexture = static_cast<GpuTexture2D*>(pResource);
    const GpuTexture2DDesc& desc = pTexture->Desc();
    // -1 means unmapped; a texture maps only one subresource at a time.
    if (pTexture->m_MappedSubresource >= 0 || subresource >= desc.MipLevels * desc.ArraySize)
        return Refusals().Refuse(R::MapSubresource);
    // Dynamic textures accept only WriteDiscard; staging textures accept any mode except the two
    // dynamic write modes.
    const bool dynamicWrite = desc.Usage == GpuUsage::Dynamic && mapType == GpuMap::WriteDiscard;
    const bool staging =
        desc.Usage == GpuUsage::Staging && mapType != GpuMap::WriteDiscard && mapType != GpuMap::WriteNoOverwrite;
    if (!dynamicWrite && !staging)
        return Refusals().Refuse(R::MapMode);
    // Subresource = mip + slice * MipLevels. For example, with 4 mips, subresource 9 is mip 1 of
    // slice 2, and a width of 256 becomes 128.
    const std::uint32_t mip = subresource % desc.MipLevels;
    const std::uint32_t slice = subresource / desc.MipLevels;
    const std::uint32_t width = std::max(1u, desc.Width >> mip);
    const std::uint32_t height = std::max(1u, desc.Height >> mip);
    const std::uint32_t pitch = GpuRowPitch(desc.Format, width);
    const std::uint32_t rows = GpuRowCount(desc.Format, height);
    // The copy starts zero-filled, so a Write map that skips bytes uploads zeros there on Unmap.
    pTexture->m_MapBuffer.assign(static_cast<std::size_t>(pitch) * rows, 0);
    // Only the read modes fetch the current contents into the copy.
    if (mapType == GpuMap::Read || mapType == GpuMap::ReadWrite)
        m_BackEnd.ReadTexture(*pTexture, GpuTextureRegion{mip, slice, 0, 0, width, height}, GpuReadLayout::Stored,
                              pTexture->m_MapBuffer.data(), pTexture->m_MapBuffer.size());
    pTexture->m_MappedSubresource = static_cast<int>(subresource);
    pTexture->m_MapType = mapType;
    pMapped->pData = pTexture->m_MapBuffer.data();
    pMapped->RowPitch = pitch;
    // DepthPitch is the size of one whole subresource.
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
        // Unmapping a buffer that is not mapped does nothing.
        if (pBuffer->m_Mapped)
        {
            m_BackEnd.UnmapBuffer(*pBuffer);
            pBuffer->m_Mapped = false;
            EndOverwriteCheck(pBuffer);
        }
        return;
    }
    auto* pTexture = static_cast<GpuTexture2D*>(pResource);
    // A subresource other than the mapped one is ignored, and the map stays open.
    if (pTexture->m_MappedSubresource != static_cast<int>(subresource))
        return;
    const GpuTexture2DDesc& desc = pTexture->Desc();
    // Read maps skip the upload; every other mode uploads the whole subresource.
    if (pTexture->m_MapType != GpuMap::Read)
    {
        const std::uint32_t mip = subresource % desc.MipLevels;
        const std::uint32_t slice = subresource / desc.MipLevels;
        const GpuTextureRegion region{
            mip, slice, 0, 0, std::max(1u, desc.Width >> mip), std::max(1u, desc.Height >> mip)};
        GpuUploadTextureRegion(pTexture, region, pTexture->m_MapBuffer.data(), 0);
    }
    pTexture->m_MappedSubresource = -1;
    // Also frees the copy's memory between maps.
    pTexture->m_MapBuffer.clear();
    pTexture->m_MapBuffer.shrink_to_fit();
}

void GpuDeviceContext::UpdateSubresource(GpuResource* pResource, std::uint32_t subresource, const GpuBox* pBox,
                                         const void* pData, std::uint32_t rowPitch, std::uint32_t)
{
    // Refusals are only noted, since this call returns nothing.
    if (!pResource || !pData)
        return Refusals().Note(R::UpdateArgument);
    if (pResource->GetType() == GpuResourceDimension::Buffer)
    {
        auto* pBuffer = static_cast<GpuBuffer*>(pResource);
        const GpuBufferDesc& desc = pBuffer->Desc();
        // Only Default-usage resources take updates.
        if (desc.Usage != GpuUsage::Default)
            return Refusals().Note(R::UpdateArgument);
        if (subresource != 0)
            return Refusals().Note(R::UpdateBox);
        std::uint32_t offset = 0;
        std::uint32_t size = desc.ByteWidth;
        if (pBox)
        {
            // Only left and right are used, in bytes. For example, left 16 and right 48 update 32
            // bytes at offset 16.
            if (pBox->right <= pBox->left || pBox->right > desc.ByteWidth)
                return Refusals().Note(R::UpdateBox);
            offset = pBox->left;
            size = pBox->right - pBox->left;
        }
        m_BackEnd.UpdateBuffer(*pBuffer, offset, size, pData);
        return;
    }
    auto* pTexture = static_cast<GpuTexture2D*>(pResource);
    const GpuTexture2DDesc& desc = pTexture->Desc();
    if (desc.Usage != GpuUsage::Default)
        return Refusals().Note(R::UpdateArgument);
    if (subresource >= desc.MipLevels * desc.ArraySize)
        return Refusals().Note(R::UpdateBox);
    const std::uint32_t mip = subresource % desc.MipLevels;
    const std::uint32_t slice = subresource / desc.MipLevels;
    const std::uint32_t width = std::max(1u, desc.Width >> mip);
    const std::uint32_t height = std::max(1u, desc.Height >> mip);
    // With no box, the whole mip is updated; a caller's front and back are not checked.
    GpuBox box{0, 0, 0, width, height, 1};
    if (pBox)
        box = *pBox;
    // An empty box, or one reaching past the mip, is refused.
    if (box.right <= box.left || box.bottom <= box.top || box.right > width || box.bottom > height)
        return Refusals().Note(R::UpdateBox);
    GpuUploadTextureRegion(pTexture,
                           GpuTextureRegion{mip, slice, box.left, box.top, box.right - box.left, box.bottom - box.top},
                           pData, rowPitch);
}

void GpuDeviceContext::CopyResource(GpuResource* pDestination, GpuResource* pSource)
{
    // Copying a resource onto itself, or between a buffer and a texture, is refused.
    if (!pDestination || !pSource || pDestination == pSource || pDestination->GetType() != pSource->GetType())
        return Refusals().Note(R::CopyMismatch);
    if (pSource->GetType() == GpuResourceDimension::Buffer)
    {
        auto* pDst = static_cast<GpuBuffer*>(pDestination);
        auto* pSrc = static_cast<GpuBuffer*>(pSource);
        // Buffers need only equal sizes.
        if (pDst->Desc().ByteWidth != pSrc->Desc().ByteWidth)
            return Refusals().Note(R::CopyMismatch);
        m_BackEnd.CopyBuffer(*pDst, *pSrc);
        return;
    }
    auto* pDst = static_cast<GpuTexture2D*>(pDestination);
    auto* pSrc = static_cast<GpuTexture2D*>(pSource);
    const GpuTexture2DDesc& s = pSrc->Desc();
    const GpuTexture2DDesc& d = pDst->Desc();
    // Textures must match in size, mips and array size; formats are not compared here.
    if (s.Width != d.Width || s.Height != d.Height || s.MipLevels != d.MipLevels || s.ArraySize != d.ArraySize)
        return Refusals().Note(R::CopyMismatch);
    // The write is noted so clear records on the destination's depth views go stale.
    GpuInternal::NoteWrite(pDst);
    m_BackEnd.CopyTexture(*pDst, *pSrc);
}

void GpuDeviceContext::GenerateMips(GpuShaderResourceView* pView)
{
    // The view's resource is assumed to be non-null.
    if (!pView || pView->Resource()->GetType() != GpuResourceDimension::Texture2D)
        return;
    auto* pTexture = static_cast<GpuTexture2D*>(pView->Resource());
    // Block-compressed textures, and textures with a single mip, are skipped silently.
    if (GpuIsBlockCompressed(pTexture->Desc().Format) || pTexture->Desc().MipLevels < 2)
        return;
    GpuInternal::NoteWrite(pTexture);
    m_BackEnd.GenerateMips(*pTexture);
}

void GpuDeviceContext::ClearState()
{
    // Advancing the epoch makes every view's clear record stale.
    ++m_StateEpoch;
    for (auto& pView : m_RenderTargets)
        Assign(pView, static_cast<GpuRenderTargetView*>(nullptr));
    m_NumRenderTargets = 0;
    Assign(m_pDepthView, static_cast<GpuDepthStencilView*>(nullptr));
    Assign(m_pBlendState, static_cast<GpuBlendState*>(nullptr));
    // These are the same defaults a null blend factor gives.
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
    // Checked once; after the back end is gone only the references are dropped.
    const bool alive = BackEndAlive();
    // What the back end has bound is forgotten first, so every unbinding
    // below reaches it.
    if (alive)
        m_BackEnd.InvalidateState();
    // Only slots holding a view are unbound on the back end.
    for (std::uint32_t slot = 0; slot < GPU_MAX_SHADER_RESOURCE_SLOTS; ++slot)
        if (m_ShaderResources[slot])
        {
            Assign(m_ShaderResources[slot], static_cast<GpuShaderResourceView*>(nullptr));
            if (alive)
                m_BackEnd.BindShaderResource(slot, 0);
        }
    for (std::uint32_t slot = 0; slot < GPU_MAX_SAMPLER_SLOTS; ++slot)
        if (m_Samplers[slot])
        {
            Assign(m_Samplers[slot], static_cast<GpuSamplerState*>(nullptr));
            if (alive)
                m_BackEnd.BindSampler(slot, 0);
        }
    // Units bound for callers drawing themselves are not tracked above: forget them all.
    m_TargetsDirty = m_ViewportsDirty = m_RasterizerDirty = m_BlendDirty = m_DepthStencilDirty = m_VertexInputDirty =
        true;
    if (alive)
        m_BackEnd.InvalidateState();
}

// Only forwards to the back end; pending dirty state waits for the next draw.
void GpuDeviceContext::Flush() { m_BackEnd.Flush(); }

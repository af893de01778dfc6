/*
 * Queues sprites as single vertices and draws them in batches, and also draws single textures at
 * once. DrawSprite gives each queued sprite the index of its texture in the frame's texture list.
 * Draw sorts the queue through UpdateBuffer, uploads it to a dynamic vertex buffer, calls
 * ApplyAndDraw once per run of equal texture ids and then empties both lists. DrawImmediate uses a
 * separate one-vertex buffer that is rewritten only when its vertex changes. If Initialize has not
 * loaded the effect, CanDraw stays false and nothing is drawn.
 */
#include "engine/graphics/SpriteRenderer.h"

#include "engine/content/TextureData.h"
#include "engine/core/Logger.h"
#include "engine/scene/SceneContext.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVariable.h"
#include "platform/effects/EffectVectorVariable.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"

#include <algorithm>
#include <cstring>

namespace
{
// Dynamic usage with CPU write access is what lets both buffers be mapped with WriteDiscard each
// frame.
GpuBufferDesc DynamicVertexBufferDesc(std::uint32_t byteWidth)
{
    GpuBufferDesc desc;
    desc.ByteWidth = byteWidth;
    desc.Usage = GpuUsage::Dynamic;
    desc.BindFlags = GPU_BIND_VERTEX_BUFFER;
    desc.CPUAccessFlags = GPU_CPU_ACCESS_WRITE;
    return desc;
}
}

SpriteRenderer* SpriteRenderer::GetInstance()
{
    // The renderer is created on first use, and DestroyInstance resets the pointer, so a later
    // call makes a fresh renderer that needs Initialize again.
    if (!m_pInstance)
        m_pInstance = new SpriteRenderer();
    return m_pInstance;
}

void SpriteRenderer::DestroyInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

SpriteRenderer::~SpriteRenderer()
{
    // The effect belongs to the content manager, which may already be gone.
    GpuSafeRelease(m_pVertexBuffer);
    GpuSafeRelease(m_pImmediateVertexBuffer);
}

void SpriteRenderer::Initialize(GpuDevice* pDevice)
{
    // A second start (a new device) begins from nothing.
    GpuSafeRelease(m_pVertexBuffer);
    GpuSafeRelease(m_pImmediateVertexBuffer);
    // This is zeroed because a new immediate buffer is created holding this vertex, and the
    // comparison in DrawImmediate must match the buffer's contents.
    m_LastImmediateVertex = {};
    LoadSpriteEffect(pDevice, L"./Resources/Effects/SpriteRenderer.fx");
}

void SpriteRenderer::DrawSprite(TextureData* pTexture, XMFLOAT2 position, XMFLOAT4 color, XMFLOAT2 pivot,
                                XMFLOAT2 scale, float rotation, float depth)
{
    if (!pTexture)
        return;
    std::uint32_t textureId = 0;
    // The search is linear, and the id is the texture's position in this frame's list. Textures A,
    // B, A give ids 0, 1, 0, and Draw clears the list along with the queue.
    const auto found = std::find(m_Textures.begin(), m_Textures.end(), pTexture);
    if (found != m_Textures.end())
        textureId = static_cast<std::uint32_t>(found - m_Textures.begin());
    else
    {
        textureId = static_cast<std::uint32_t>(m_Textures.size());
        m_Textures.push_back(pTexture);
    }
    SpriteVertex vertex;
    vertex.TextureId = textureId;
    vertex.TransformData = {position.x, position.y, depth, rotation};
    vertex.TransformData2 = {pivot.x, pivot.y, scale.x, scale.y};
    vertex.Color = color;
    m_Sprites.push_back(vertex);
}

GpuDevice* SpriteRenderer::DeviceOf(const SceneContext& sceneContext) const
{
    return sceneContext.pDevice ? sceneContext.pDevice : m_pDevice;
}

std::uint32_t SpriteRenderer::GetBufferByteWidth() const
{
    return m_pVertexBuffer ? m_pVertexBuffer->Desc().ByteWidth : 0;
}

void SpriteRenderer::UpdateBuffer(const SceneContext& sceneContext)
{
    // For example, 10 sprites need 10 × VertexStride bytes. The buffer is remade only when it is
    // smaller than that, so it only grows and may hold more than the queue.
    const std::uint32_t bytes = static_cast<std::uint32_t>(m_Sprites.size()) * VertexStride;
    // An empty queue needs no buffer (a zero-byte one cannot be made).
    if (bytes > 0 && (!m_pVertexBuffer || m_pVertexBuffer->Desc().ByteWidth < bytes))
    {
        GpuSafeRelease(m_pVertexBuffer);
        GpuDevice* pDevice = DeviceOf(sceneContext);
        const GpuBufferDesc desc = DynamicVertexBufferDesc(bytes);
        // A null device from both the scene and Initialize counts as a failed creation.
        const HRESULT hr = pDevice ? pDevice->CreateBuffer(&desc, nullptr, &m_pVertexBuffer) : E_POINTER;
        if (Logger::LogHResult(hr, L"SpriteRenderer::UpdateBuffer > Vertexbuffer creation failed!"))
        {
            m_pVertexBuffer = nullptr;
            return;
        }
    }

    // Back to front: greatest depth first; equal depths in no fixed order.
    std::sort(m_Sprites.begin(), m_Sprites.end(),
              [](const SpriteVertex& a, const SpriteVertex& b) { return a.TextureId < b.TextureId; });
    // Draw's batches are runs of equal ids in this order, so interleaved depths split one texture
    // into several draw calls.
    std::sort(m_Sprites.begin(), m_Sprites.end(),
              [](const SpriteVertex& a, const SpriteVertex& b) { return a.TransformData.z > b.TransformData.z; });

    // The sort runs even without a context, but nothing is uploaded then.
    if (m_Sprites.empty() || !sceneContext.pDeviceContext)
        return;
    // The whole queue is written anew from the start, over what the last
    // frame's draws read: a discarding map gives fresh storage, so those
    // draws keep theirs even while the GPU is still on them.
    GpuMappedSubresource mapped;
    if (FAILED(sceneContext.pDeviceContext->Map(m_pVertexBuffer, 0, GpuMap::WriteDiscard, 0, &mapped)))
        return;
    // The byte count covers exactly the queue, and after the check above the buffer is at least
    // that large.
    std::memcpy(mapped.pData, m_Sprites.data(), bytes);
    sceneContext.pDeviceContext->Unmap(m_pVertexBuffer, 0);
}

void SpriteRenderer::ApplyAndDraw(GpuShaderResourceView* pView, XMFLOAT2 textureSize, const SceneContext& sceneContext,
                                  std::uint32_t count, std::uint32_t start)
{
    // The texture, its size in pixels and the screen transform are set before each pass is
    // applied, so every pass draws count points from start with this texture.
    m_pTextureVariable->SetResource(pView);
    const float size[2] = {textureSize.x, textureSize.y};
    m_pTextureSizeVariable->SetFloatVector(size);
    m_pTransformMatrixVariable->SetMatrix(&m_Transform._11);
    EffectTechniqueDesc techniqueDesc;
    m_pTechnique->GetDesc(&techniqueDesc);
    for (std::uint32_t p = 0; p < techniqueDesc.Passes; ++p)
    {
        m_pTechnique->GetPassByIndex(p)->Apply(0, sceneContext.pDeviceContext);
        sceneContext.pDeviceContext->Draw(count, start);
    }
}

void SpriteRenderer::Draw(const SceneContext& sceneContext)
{
    if (m_Sprites.empty())
        return;
    m_LastBatches.clear();
    // Without an effect, a layout or a context nothing is drawn, but the
    // frame's queue is still spent.
    if (CanDraw() && sceneContext.pDeviceContext)
    {
        UpdateBuffer(sceneContext);
        // A failed buffer creation leaves the buffer null and skips drawing, but the queue is
        // still emptied below.
        if (m_pVertexBuffer)
        {
            GpuDeviceContext* pContext = sceneContext.pDeviceContext;
            pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::PointList);
            const std::uint32_t stride = VertexStride, offset = 0;
            pContext->IASetVertexBuffers(0, 1, &m_pVertexBuffer, &stride, &offset);
            pContext->IASetInputLayout(m_pInputLayout);

            const std::uint32_t total = static_cast<std::uint32_t>(m_Sprites.size());
            // After sorting, ids [0, 0, 1, 0] make three batches: (0, 0, 2), (1, 2, 1) and (0, 3,
            // 1), given as texture id, start and count.
            for (std::uint32_t start = 0; start < total;)
            {
                const std::uint32_t textureId = m_Sprites[start].TextureId;
                std::uint32_t end = start + 1;
                while (end < total && m_Sprites[end].TextureId == textureId)
                    ++end;
                m_LastBatches.push_back({textureId, start, end - start});
                const TextureData* pTexture = m_Textures[textureId];
                ApplyAndDraw(pTexture->GetShaderResourceView(), pTexture->GetDimension(), sceneContext, end - start,
                             start);
                start = end;
            }
        }
    }
    // Both lists are emptied together, because the sprites' texture ids index into m_Textures and
    // mean nothing for the next frame.
    m_Sprites.clear();
    m_Textures.clear();
}

void SpriteRenderer::DrawImmediate(const SceneContext& sceneContext, GpuShaderResourceView* pShaderResourceView,
                                   XMFLOAT2 position, XMFLOAT4 color, XMFLOAT2 pivot, XMFLOAT2 scale, float rotation)
{
    // A target without a colour view hands over null: nothing to copy.
    if (!pShaderResourceView || !CanDraw() || !sceneContext.pDeviceContext)
        return;
    GpuDeviceContext* pContext = sceneContext.pDeviceContext;
    if (!m_pImmediateVertexBuffer)
    {
        GpuDevice* pDevice = DeviceOf(sceneContext);
        const GpuBufferDesc desc = DynamicVertexBufferDesc(VertexStride);
        // Starts out holding the remembered (all-zero) vertex.
        GpuSubresourceData initial;
        initial.pSysMem = &m_LastImmediateVertex;
        const HRESULT hr = pDevice ? pDevice->CreateBuffer(&desc, &initial, &m_pImmediateVertexBuffer) : E_POINTER;
        if (Logger::LogHResult(hr, L"SpriteRenderer::DrawImmediate > Immediate Vertexbuffer creation failed!"))
        {
            m_pImmediateVertexBuffer = nullptr;
            return;
        }
    }

    SpriteVertex vertex;
    vertex.TextureId = 0;
    // Depth is always 0 and the texture id always 0, because the view is bound directly rather
    // than looked up in m_Textures.
    vertex.TransformData = {position.x, position.y, 0.0f, rotation};
    vertex.TransformData2 = {pivot.x, pivot.y, scale.x, scale.y};
    vertex.Color = color;
    // An unchanged vertex skips the map and the upload, and m_ImmediateUploads counts only real
    // writes, so drawing the same copy every frame uploads it once.
    if (std::memcmp(&vertex, &m_LastImmediateVertex, sizeof vertex) != 0)
    {
        GpuMappedSubresource mapped;
        // Discarding: an earlier immediate draw may still read the old vertex.
        if (FAILED(pContext->Map(m_pImmediateVertexBuffer, 0, GpuMap::WriteDiscard, 0, &mapped)))
            return;
        std::memcpy(mapped.pData, &vertex, sizeof vertex);
        pContext->Unmap(m_pImmediateVertexBuffer, 0);
        m_LastImmediateVertex = vertex;
        ++m_ImmediateUploads;
    }

    pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::PointList);
    const std::uint32_t stride = VertexStride, offset = 0;
    pContext->IASetVertexBuffers(0, 1, &m_pImmediateVertexBuffer, &stride, &offset);
    pContext->IASetInputLayout(m_pInputLayout);

    XMFLOAT2 textureSize;
    GpuResource* pResource = pShaderResourceView->Resource();
    if (pResource && pResource->GetType() == GpuResourceDimension::Texture2D)
    {
        const GpuTexture2DDesc& desc = static_cast<GpuTexture2D*>(pResource)->Desc();
        textureSize = {static_cast<float>(desc.Width), static_cast<float>(desc.Height)};
    }
    // This draws one point, vertex 0 of the immediate buffer.
    ApplyAndDraw(pShaderResourceView, textureSize, sceneContext, 1, 0);
}

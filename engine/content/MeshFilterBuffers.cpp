// The GPU side of MeshFilter: vertex buffers per layout and the index buffer.
#include "engine/content/MeshFilter.h"
#include "engine/core/Logger.h"
#include "engine/scene/SceneContext.h"
#include "platform/gpu/GpuDevice.h"

void MeshFilter::BuildVertexBuffer(const SceneContext& sceneContext, std::uint32_t inputLayoutId,
                                   std::uint32_t layoutSize, const std::vector<InputLayoutElement>& elements)
{
    BuildVertexBuffer(sceneContext.pDevice, inputLayoutId, layoutSize, elements);
}

void MeshFilter::BuildVertexBuffer(GpuDevice* pDevice, std::uint32_t inputLayoutId, std::uint32_t layoutSize,
                                   const std::vector<InputLayoutElement>& elements)
{
    if (GetVertexBufferIndex(inputLayoutId) != -1)
        return;
    VertexBufferInformation entry;
    if (!BuildVertexData(layoutSize, elements, entry.VertexData))
        return;
    entry.BufferSize = static_cast<std::uint32_t>(entry.VertexData.size());
    entry.VertexStride = layoutSize;
    entry.VertexCount = m_VertexCount;
    entry.IndexCount = m_IndexCount;
    entry.InputLayoutID = inputLayoutId;
    if (pDevice)
    {
        GpuBufferDesc desc;
        desc.ByteWidth = entry.BufferSize;
        desc.Usage = GpuUsage::Default;
        desc.BindFlags = GPU_BIND_VERTEX_BUFFER;
        GpuSubresourceData initialData;
        initialData.pSysMem = entry.VertexData.data();
        // An empty mesh gets no buffer (a 0-byte buffer is refused); the
        // draw skips an entry without one.
        pDevice->CreateBuffer(&desc, &initialData, &entry.pVertexBuffer);
    }
    m_VertexBuffers.push_back(std::move(entry));
}

bool MeshFilter::BuildIndexBuffer(GpuDevice* pDevice)
{
    if (m_pIndexBuffer)
        return true;
    if (!pDevice)
        return false;
    // Never more than the indices read: a short index list must not make the
    // upload read past it.
    const std::uint32_t count = GetDrawIndexCount();
    GpuBufferDesc desc;
    desc.ByteWidth = static_cast<std::uint32_t>(sizeof(std::uint32_t) * count);
    desc.Usage = GpuUsage::Immutable;
    desc.BindFlags = GPU_BIND_INDEX_BUFFER;
    GpuSubresourceData initialData;
    initialData.pSysMem = m_Indices.data();
    const HRESULT hr = pDevice->CreateBuffer(&desc, &initialData, &m_pIndexBuffer);
    return !Logger::LogHResult(hr, L"MeshFilter::BuildIndexBuffer()");
}

/*
 * Keeps a static set of world-space line vertices and draws them each frame as a line list through
 * one loaded effect. Initialize loads the effect, finds its technique and view-projection
 * variable, builds a layout matching DebugLineVertex, builds the 86-vertex grid-and-axes list and
 * creates a dynamic buffer holding those vertices plus room for queued ones. DrawLine and
 * DrawPhysX append vertex pairs during the frame, and Draw grows the buffer when needed, uploads
 * fixed then queued vertices, draws them in every pass and empties the queue. Initialize calls
 * Release first, so it may be repeated.
 */
#include "engine/graphics/DebugRenderer.h"

#include "engine/content/ContentManager.h"
#include "engine/core/Logger.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/SceneContext.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVariable.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/physics/PhysScene.h"

#include <cstring>

namespace
{
// Bytes per vertex, 28: a three-float position then a four-float color; also the stride given when
// binding the buffer.
constexpr std::uint32_t Stride = sizeof(DebugLineVertex);
const XMFLOAT4 LightGray(0.827451f, 0.827451f, 0.827451f, 1.0f);
const XMFLOAT4 DarkRed(0.545098f, 0.0f, 0.0f, 1.0f);
const XMFLOAT4 DarkGreen(0.0f, 0.392157f, 0.0f, 1.0f);
const XMFLOAT4 DarkBlue(0.0f, 0.0f, 0.545098f, 1.0f);

// Fills the buffer anew: the fixed lines, then the frame's. The map
// discards, so the previous frame's draw keeps the storage it reads.
void Upload(GpuDeviceContext* pContext, GpuBuffer* pBuffer, const std::vector<DebugLineVertex>& fixed,
            const std::vector<DebugLineVertex>& queued)
{
    GpuMappedSubresource mapped;
    // A failed map, or one without storage, writes nothing.
    if (FAILED(pContext->Map(pBuffer, 0, GpuMap::WriteDiscard, 0, &mapped)) || !mapped.pData)
        return;
    auto* pBytes = static_cast<char*>(mapped.pData);
    if (!fixed.empty())
        std::memcpy(pBytes, fixed.data(), fixed.size() * Stride);
    // Queued vertices start right after the fixed ones: with 86 fixed vertices they begin at byte
    // 86 * 28 = 2408.
    if (!queued.empty())
        std::memcpy(pBytes + fixed.size() * Stride, queued.data(), queued.size() * Stride);
    pContext->Unmap(pBuffer, 0);
}
}

void DebugRenderer::Initialize(GpuDevice* pDevice)
{
    // A second start-up (tests make several) begins from scratch.
    Release();
    // Growth from an earlier run is dropped; each start-up begins with room for 100 queued
    // vertices.
    m_BufferSize = 100;
    m_pEffect = ContentManager::Load<Effect>(L"./Resources/Effects/DebugRenderer.fx");
    if (!m_pEffect)
    {
        // Nothing to draw with: the grid is still built, so the counts stay
        // meaningful, but no layout or buffer is made.
        CreateFixedLineList();
        return;
    }
    m_pTechnique = m_pEffect->GetTechniqueByIndex(0);
    EffectVariable* pVariable = m_pEffect->GetVariableBySemantic("WORLDVIEWPROJECTION");
    m_pWvpVariable = pVariable->AsMatrix();
    // An invalid variable is set to null so that Draw skips setting the camera matrix.
    if (!m_pWvpVariable->IsValid())
    {
        Logger::LogWarning(L"Debug Renderer: Invalid Shader Variable! (WVP)");
        m_pWvpVariable = nullptr;
    }

    EffectPassDesc passDesc;
    // The layout needs a device, a valid technique and a readable first pass, whose input
    // signature it is built against; otherwise it stays null while the buffer is still made.
    if (pDevice && m_pTechnique->IsValid() && SUCCEEDED(m_pTechnique->GetPassByIndex(0)->GetDesc(&passDesc)))
    {
        GpuInputElementDesc elements[2];
        elements[0].SemanticName = "POSITION";
        elements[0].Format = GpuFormat::R32G32B32_FLOAT;
        elements[0].AlignedByteOffset = 0;
        elements[1].SemanticName = "COLOR";
        elements[1].Format = GpuFormat::R32G32B32A32_FLOAT;
        elements[1].AlignedByteOffset = 12;
        pDevice->CreateInputLayout(elements, 2, passDesc.pIAInputSignature, &m_pInputLayout);
    }
    // The fixed list must exist before the buffer, whose size and first contents come from it.
    CreateFixedLineList();
    CreateVertexBuffer(pDevice);
}

void DebugRenderer::Release()
{
    GpuSafeRelease(m_pInputLayout);
    GpuSafeRelease(m_pVertexBuffer);
    // The effect belongs to the content manager, which may be gone already.
    m_pEffect = nullptr;
    m_pTechnique = nullptr;
    m_pWvpVariable = nullptr;
    // The fixed list and its count survive Release; Initialize rebuilds them.
    m_LineList.clear();
}

void DebugRenderer::CreateFixedLineList()
{
    // Cleared first so a repeated Initialize does not append a second grid.
    m_FixedLineList.clear();
    // 20 lines each way from -10 to 9.
    for (int i = 0; i < 20; ++i)
    {
        // Four vertices per step over 20 steps give 80, and the six axis vertices below bring the
        // total to 86.
        const float c = static_cast<float>(i - 10);
        m_FixedLineList.push_back({XMFLOAT3(-10.0f, 0.0f, c), LightGray});
        m_FixedLineList.push_back({XMFLOAT3(9.0f, 0.0f, c), LightGray});
        m_FixedLineList.push_back({XMFLOAT3(c, 0.0f, -10.0f), LightGray});
        m_FixedLineList.push_back({XMFLOAT3(c, 0.0f, 9.0f), LightGray});
    }
    m_FixedLineList.push_back({XMFLOAT3(0.0f, 0.0f, 0.0f), DarkRed});
    m_FixedLineList.push_back({XMFLOAT3(30.0f, 0.0f, 0.0f), DarkRed});
    m_FixedLineList.push_back({XMFLOAT3(0.0f, 0.0f, 0.0f), DarkGreen});
    m_FixedLineList.push_back({XMFLOAT3(0.0f, 30.0f, 0.0f), DarkGreen});
    m_FixedLineList.push_back({XMFLOAT3(0.0f, 0.0f, 0.0f), DarkBlue});
    m_FixedLineList.push_back({XMFLOAT3(0.0f, 0.0f, 30.0f), DarkBlue});
    m_FixedVertexCount = static_cast<std::uint32_t>(m_FixedLineList.size());
}

void DebugRenderer::CreateVertexBuffer(GpuDevice* pDevice)
{
    GpuSafeRelease(m_pVertexBuffer);
    if (!pDevice)
        return;
    GpuBufferDesc desc;
    // With 86 fixed vertices and the default 100 this is (86 + 100) * 28 = 5208 bytes.
    desc.ByteWidth = (m_FixedVertexCount + m_BufferSize) * Stride;
    desc.Usage = GpuUsage::Dynamic;
    desc.BindFlags = GPU_BIND_VERTEX_BUFFER;
    desc.CPUAccessFlags = GPU_CPU_ACCESS_WRITE;
    pDevice->CreateBuffer(&desc, nullptr, &m_pVertexBuffer);
    if (m_FixedVertexCount == 0 || !m_pVertexBuffer)
        return;
    GpuDeviceContext* pContext = nullptr;
    pDevice->GetImmediateContext(&pContext);
    if (!pContext)
        return;
    // The fixed vertices are written only here, at creation; Draw relies on them staying at the
    // front on frames with no queued lines.
    Upload(pContext, m_pVertexBuffer, m_FixedLineList, {});
    pContext->Release();
}

void DebugRenderer::DrawLine(XMFLOAT3 start, XMFLOAT4 startColor, XMFLOAT3 end, XMFLOAT4 endColor)
{
    // While disabled nothing is queued, so lines added then are never drawn.
    if (!m_IsEnabled)
        return;
    m_LineList.push_back({start, startColor});
    m_LineList.push_back({end, endColor});
}

void DebugRenderer::DrawPhysX(PhysScene* pScene)
{
    if (!pScene)
        return;
    for (const PhysDebugLine& line : pScene->GetRenderBuffer())
        DrawLine(XMFLOAT3(line.pos0.x, line.pos0.y, line.pos0.z), ConvertPxColor(line.color0),
                 XMFLOAT3(line.pos1.x, line.pos1.y, line.pos1.z), ConvertPxColor(line.color1));
}

XMFLOAT4 DebugRenderer::ConvertPxColor(std::uint32_t color)
{
    // Eleven packed values map to fixed colors, the last three to the axis colors of the grid; any
    // other value gives opaque black.
    switch (color)
    {
    case 0xFFFF0000u: return XMFLOAT4(1.0f, 0.0f, 0.0f, 1.0f);
    case 0xFF00FF00u: return XMFLOAT4(0.0f, 0.501961f, 0.0f, 1.0f);
    case 0xFF0000FFu: return XMFLOAT4(0.0f, 0.0f, 1.0f, 1.0f);
    case 0xFFFFFF00u: return XMFLOAT4(1.0f, 1.0f, 0.0f, 1.0f);
    case 0xFFFF00FFu: return XMFLOAT4(1.0f, 0.0f, 1.0f, 1.0f);
    case 0xFF00FFFFu: return XMFLOAT4(0.0f, 1.0f, 1.0f, 1.0f);
    case 0xFFFFFFFFu: return XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
    case 0xFF808080u: return XMFLOAT4(0.501961f, 0.501961f, 0.501961f, 1.0f);
    case 0x88880000u: return DarkRed;
    case 0x88008800u: return DarkGreen;
    case 0x88000088u: return DarkBlue;
    default: return XMFLOAT4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void DebugRenderer::Draw(const SceneContext& sceneContext)
{
    // Reset first, so it stays 0 on every early return and holds the total only once passes were
    // issued.
    m_LastDrawnVertexCount = 0;
    if (!m_IsEnabled)
    {
        // Lines queued before the switch went off belong to an old frame.
        m_LineList.clear();
        return;
    }
    const std::uint32_t queued = static_cast<std::uint32_t>(m_LineList.size());
    const std::uint32_t total = m_FixedVertexCount + queued;
    GpuDeviceContext* pContext = sceneContext.pDeviceContext;
    // Without an effect (or a device) there is nothing to draw with; the
    // queued lines still belong to this frame only.
    if (!m_pEffect || !m_pTechnique || !m_pTechnique->IsValid() || !pContext)
    {
        m_LineList.clear();
        return;
    }
    // The buffer only grows: 150 queued vertices against room for 100 raise the size to 150 and
    // remake it at (86 + 150) * 28 = 6608 bytes, which later smaller frames keep.
    if (queued > m_BufferSize)
    {
        Logger::LogInfo(L"DebugRenderer::Draw() > Increasing Vertexbuffer Size!");
        m_BufferSize = queued;
        CreateVertexBuffer(sceneContext.pDevice);
    }
    // A buffer that could not be made leaves nothing to map or draw.
    if (!m_pVertexBuffer)
    {
        m_LineList.clear();
        return;
    }
    // Without queued lines the buffer still holds the fixed ones.
    if (queued > 0)
        Upload(pContext, m_pVertexBuffer, m_FixedLineList, m_LineList);

    pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::LineList);
    const std::uint32_t offset = 0;
    pContext->IASetVertexBuffers(0, 1, &m_pVertexBuffer, &Stride, &offset);
    pContext->IASetInputLayout(m_pInputLayout);

    if (m_pWvpVariable && sceneContext.pCamera)
        m_pWvpVariable->SetMatrix(&sceneContext.pCamera->GetViewProjection().m[0][0]);

    EffectTechniqueDesc techniqueDesc;
    m_pTechnique->GetDesc(&techniqueDesc);
    // Each pass draws all fixed and queued vertices, read as separate two-vertex lines.
    for (std::uint32_t p = 0; p < techniqueDesc.Passes; ++p)
    {
        m_pTechnique->GetPassByIndex(p)->Apply(0, pContext);
        pContext->Draw(total, 0);
    }
    m_LastDrawnVertexCount = total;
    // Emptied after drawing so the next frame starts with only the fixed lines.
    m_LineList.clear();
}

/*
 * Implements the shared post-effect pass. Initialize loads the effect and technique once, builds
 * the input layout and a six-index, four-vertex quad whose UVs stop at the UV extent, and, unless
 * the subclass opted out, makes a colour-plus-depth target of the pass size. Draw clears that own
 * target and renders the quad with the previous target's colour bound as gTexture. DrawAsLast
 * instead renders straight into a caller's output when CanDrawAsLast finds it matching. DrawQuad
 * is the step both share; the subclass hooks run inside LoadEffect (variables found) and DrawQuad
 * (variables uploaded).
 */
#include "engine/graphics/PostProcessingMaterial.h"

#include "engine/content/ContentManager.h"
#include "engine/core/AppSettings.h"
#include "engine/core/Logger.h"
#include "engine/graphics/EffectHelper.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/RenderTargetHost.h"
#include "engine/scene/SceneContext.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectTypes.h"
#include "platform/effects/EffectVariable.h"
#include "platform/gpu/GpuBuffer.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuInputLayout.h"
#include "platform/gpu/GpuTexture2D.h"
#include "platform/strings/WideString.h"

namespace
{
// Through the application, which also makes it the current target; a host
// without one (tools, tests) binds the views directly.
void BindTarget(const SceneContext& sceneContext, RenderTarget* pTarget)
{
    // When the host accepts the target nothing else is done; otherwise, or with no host, the views
    // are set on the device context here.
    if (sceneContext.pRenderTargetHost && sceneContext.pRenderTargetHost->MakeRenderTargetCurrent(pTarget))
        return;
    if (!pTarget || !sceneContext.pDeviceContext)
        return;
    GpuRenderTargetView* pView = pTarget->GetRenderTargetView();
    // A target without a colour view binds zero colour slots and only its depth view, so a
    // depth-only target still binds.
    sceneContext.pDeviceContext->OMSetRenderTargets(pView ? 1 : 0, &pView, pTarget->GetDepthStencilView());
}
}

// The size starts at the window size from AppSettings; subclasses change it with SetSize before
// Initialize.
PostProcessingMaterial::PostProcessingMaterial(std::wstring effectFile, int renderIndex, std::wstring technique)
    : m_Width(AppSettings::Width),
      m_Height(AppSettings::Height),
      m_EffectFile(std::move(effectFile)),
      m_TechniqueName(std::move(technique))
{
    m_RenderIndex = renderIndex;
}

PostProcessingMaterial::~PostProcessingMaterial()
{
    // The target is owned here and exists only when Initialize made one for m_HasOwnTarget.
    if (m_pRenderTarget)
    {
        m_pRenderTarget->CleanUp();
        delete m_pRenderTarget;
    }
    GpuSafeRelease(m_pInputLayout);
    GpuSafeRelease(m_pVertexBuffer);
    GpuSafeRelease(m_pIndexBuffer);
}

// Vertex order is top-left, bottom-right, bottom-left, top-right in clip space at z 0, each
// followed by its UV, and QuadIndices 0,1,2 and 0,3,1 make the two triangles. The extent scales
// the far corner: with u = 0.5, v = 1 the screen-wide quad samples only the left half of the
// previous image, stretched twice across.
std::array<float, 20> PostProcessingMaterial::QuadVertices(float u, float v)
{
    return {-1.0f, 1.0f,  0.0f, 0.0f, 0.0f, //
            1.0f,  -1.0f, 0.0f, u,    v,    //
            -1.0f, -1.0f, 0.0f, 0.0f, v,    //
            1.0f,  1.0f,  0.0f, u,    0.0f};
}

void PostProcessingMaterial::Initialize(const SceneContext& sceneContext)
{
    // Set before any work, so a failed load is not retried on a later call.
    if (m_IsInitialized)
        return;
    m_IsInitialized = true;
    LoadEffect(sceneContext, m_EffectFile);
    if (!m_pTechnique)
    {
        // Nothing to draw with: off, so the chain hands the previous image on.
        m_IsEnabled = false;
        return;
    }
    // Without a device no buffers or target are made; DrawQuad refuses to draw without the
    // buffers, and a missing own target keeps CanDraw false.
    GpuDevice* pDevice = sceneContext.pDevice;
    if (!pDevice)
        return;
    EffectHelper::BuildInputLayout(pDevice, m_pTechnique, &m_pInputLayout, m_InputLayoutElements, m_InputLayoutSize,
                                   m_InputLayoutID);

    // The indices never change, so the buffer is immutable.
    GpuBufferDesc indexDesc;
    indexDesc.ByteWidth = static_cast<std::uint32_t>(sizeof(QuadIndices));
    indexDesc.Usage = GpuUsage::Immutable;
    indexDesc.BindFlags = GPU_BIND_INDEX_BUFFER;
    GpuSubresourceData indexData;
    indexData.pSysMem = QuadIndices.data();
    Logger::LogHResult(pDevice->CreateBuffer(&indexDesc, &indexData, &m_pIndexBuffer),
                       L"PostProcessingMaterial::CreateIndexBuffer()");
    m_IndexCount = static_cast<int>(QuadIndices.size());

    // The UV extent is read only here: SetUVExtent after Initialize leaves the quad as it was.
    const std::array<float, 20> vertices = QuadVertices(m_UVExtent.x, m_UVExtent.y);
    GpuBufferDesc vertexDesc;
    vertexDesc.ByteWidth = static_cast<std::uint32_t>(sizeof(vertices));
    vertexDesc.Usage = GpuUsage::Default;
    vertexDesc.BindFlags = GPU_BIND_VERTEX_BUFFER;
    GpuSubresourceData vertexData;
    vertexData.pSysMem = vertices.data();
    pDevice->CreateBuffer(&vertexDesc, &vertexData, &m_pVertexBuffer);
    // Each vertex is five floats (position xyz, uv), 5 × 4 = 20 bytes, the stride DrawQuad binds.
    m_VertexCount = 4;
    m_VertexStride = 20;

    // Passes that draw into the caller's target stop here with buffers but no target.
    if (!m_HasOwnTarget)
        return;
    // Colour and depth both get shader views, so a later pass can sample this pass's image.
    RenderTargetDesc desc;
    desc.Width = m_Width;
    desc.Height = m_Height;
    desc.EnableDepthBuffer = true;
    desc.EnableDepthSRV = true;
    desc.EnableColorBuffer = true;
    desc.EnableColorSRV = true;
    desc.GenerateMipMaps = false;
    desc.DepthFormat = GpuFormat::D32_FLOAT;
    desc.ColorFormat = GpuFormat::R8G8B8A8_UNORM;
    m_pRenderTarget = new RenderTarget(pDevice);
    m_pRenderTarget->Create(desc);
}

void PostProcessingMaterial::LoadEffect(const SceneContext& sceneContext, const std::wstring& effectFile)
{
    m_pEffect = ContentManager::Load<Effect>(effectFile);
    if (!m_pEffect)
    {
        Logger::LogWarning(L"PostProcessingMaterial::LoadEffect() > effect couldn't be loaded: " + effectFile);
        return;
    }
    // An empty name takes technique 0; a given name is converted to UTF-8 for the lookup.
    m_pTechnique = m_TechniqueName.empty() ? m_pEffect->GetTechniqueByIndex(0)
                                           : m_pEffect->GetTechniqueByName(ToUtf8(m_TechniqueName).c_str());
    // A technique that reports itself invalid is dropped before LoadEffectVariables runs.
    if (m_pTechnique && !m_pTechnique->IsValid())
    {
        Logger::LogWarning(L"PostProcessingMaterial::LoadEffect() > technique not found in " + effectFile);
        m_pTechnique = nullptr;
        return;
    }
    LoadEffectVariables();
    // A subclass may set the input texture variable itself in LoadEffectVariables; only when it
    // did not is 'gTexture' looked up.
    if (!m_pTextureVariable)
    {
        EffectShaderResourceVariable* pVariable = m_pEffect->GetVariableByName("gTexture")->AsShaderResource();
        if (pVariable && pVariable->IsValid())
            m_pTextureVariable = pVariable;
        else
            Logger::LogWarning(L"PostProcessingMaterial::LoadEffectVariables() > 'gTexture' variable not found!");
    }
}

void PostProcessingMaterial::Draw(const SceneContext& sceneContext, RenderTarget* pPreviousTarget)
{
    GpuDeviceContext* pContext = sceneContext.pDeviceContext;
    // Without its own target it would draw onto the image it reads.
    if (!pContext || !CanDraw() || !m_pRenderTarget)
        return;
    // Emptying shader slot 0 first keeps the texture that an earlier draw left bound as input from
    // also being bound as this pass's output.
    GpuShaderResourceView* const pNone = nullptr;
    pContext->PSSetShaderResources(0, 1, &pNone);

    BindTarget(sceneContext, m_pRenderTarget);
    // Transparent black, with depth 1 and stencil 0 from RenderTarget::Clear.
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    m_pRenderTarget->Clear(pContext, clear);
    DrawQuad(sceneContext, pPreviousTarget);
}

bool PostProcessingMaterial::CanDrawAsLast(const SceneContext& sceneContext, const RenderTarget* pPreviousTarget,
                                           const RenderTarget* pOutput) const
{
    // The output must be a separate target with a colour view, since the pass reads
    // pPreviousTarget while writing.
    if (!sceneContext.pDeviceContext || !CanDraw() || !m_pVertexBuffer || !m_pIndexBuffer || !pOutput ||
        pOutput == pPreviousTarget || !pOutput->GetRenderTargetView())
        return false;
    const GpuTexture2D* pColor = pOutput->GetColorTexture();
    // Equal size plus unit extent and scale mean the quad maps the image one to one; a 640×360
    // pass against a 1280×720 output returns false, and DrawAsLast then draws nothing.
    return pColor && static_cast<int>(pColor->Desc().Width) == m_Width &&
           static_cast<int>(pColor->Desc().Height) == m_Height && m_OutputScale.x == 1.0f && m_OutputScale.y == 1.0f &&
           m_UVExtent.x == 1.0f && m_UVExtent.y == 1.0f;
}

bool PostProcessingMaterial::DrawAsLast(const SceneContext& sceneContext, RenderTarget* pPreviousTarget,
                                        RenderTarget* pOutput)
{
    if (!CanDrawAsLast(sceneContext, pPreviousTarget, pOutput))
        return false;
    GpuShaderResourceView* const pNone = nullptr;
    sceneContext.pDeviceContext->PSSetShaderResources(0, 1, &pNone);
    // The quad covers the whole target and writes every pixel: no clear.
    BindTarget(sceneContext, pOutput);
    DrawQuad(sceneContext, pPreviousTarget);
    return true;
}

void PostProcessingMaterial::DrawQuad(const SceneContext& sceneContext, RenderTarget* pPreviousTarget)
{
    GpuDeviceContext* pContext = sceneContext.pDeviceContext;
    if (!pContext || !CanDraw() || !m_pVertexBuffer || !m_pIndexBuffer)
        return;
    // Bound before UpdateEffectVariables, so a subclass can read or replace the input there.
    if (m_pTextureVariable && pPreviousTarget)
        m_pTextureVariable->SetResource(pPreviousTarget->GetShaderResourceView());
    UpdateEffectVariables(pPreviousTarget);

    pContext->IASetInputLayout(m_pInputLayout);
    GpuBuffer* pVertexBuffer = m_pVertexBuffer;
    const std::uint32_t stride = static_cast<std::uint32_t>(m_VertexStride);
    const std::uint32_t offset = 0;
    pContext->IASetVertexBuffers(0, 1, &pVertexBuffer, &stride, &offset);
    // R32_UINT matches the 32-bit QuadIndices.
    pContext->IASetIndexBuffer(m_pIndexBuffer, GpuFormat::R32_UINT, 0);
    pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::TriangleList);

    EffectTechniqueDesc desc{};
    m_pTechnique->GetDesc(&desc);
    // Each pass of the technique applies its own states and draws the whole quad again.
    for (std::uint32_t p = 0; p < desc.Passes; ++p)
    {
        m_pTechnique->GetPassByIndex(p)->Apply(0, pContext);
        pContext->DrawIndexed(static_cast<std::uint32_t>(m_IndexCount), 0, 0);
    }
}

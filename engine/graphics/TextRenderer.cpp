#include "engine/graphics/TextRenderer.h"

#include "engine/content/SpriteFont.h"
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
#include <cmath>

TextRenderer* TextRenderer::GetInstance()
{
    if (!m_pInstance)
        m_pInstance = new TextRenderer();
    return m_pInstance;
}

void TextRenderer::DestroyInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

TextRenderer::~TextRenderer()
{
    // The effect belongs to the content manager, the fonts to the font cache.
    GpuSafeRelease(m_pVertexBuffer);
}

void TextRenderer::Initialize(GpuDevice* pDevice)
{
    // A second start (a new device) begins from nothing.
    GpuSafeRelease(m_pVertexBuffer);
    LoadSpriteEffect(pDevice, L"./Resources/Effects/TextRenderer.fx");
}

void TextRenderer::DrawText(SpriteFont* pFont, const std::wstring& text, XMFLOAT2 position, XMFLOAT4 color)
{
    if (!pFont)
        return;
    m_TotalCharacters += static_cast<std::uint32_t>(text.size());
    pFont->GetTextCache().push_back({text, position, color});
    if (!pFont->IsAddedToRenderer())
    {
        m_Fonts.push_back(pFont);
        pFont->SetAddedToRenderer(true);
    }
}

void TextRenderer::ClearQueue()
{
    for (SpriteFont* pFont : m_Fonts)
    {
        pFont->GetTextCache().clear();
        pFont->SetAddedToRenderer(false);
    }
    m_Fonts.clear();
    m_TotalCharacters = 0;
}

void TextRenderer::CreateTextVertices(SpriteFont* pFont, const TextCache& info, TextVertex* pBuffer,
                                      std::uint32_t& count)
{
    // Glyphs are sampled texel for texel: a text placed between pixels (a
    // centred text of odd width) would put pixel centres on texel edges,
    // where each glyph rounds its own way and the spacing goes uneven.
    const float left = std::floor(info.Position.x + 0.5f), top = std::floor(info.Position.y + 0.5f);
    int pen = 0;
    for (const wchar_t character : info.Text)
    {
        if (!pFont->IsCharValid(character))
        {
            m_MissingGlyphs.Report(*pFont, info.Text, character);
            continue;
        }
        const FontMetric& metric = pFont->GetMetric(character);
        // Spaces only move the pen. The count never passes the buffer: it
        // holds at least one slot per queued character.
        if (character != L' ' && count < m_BufferSize)
        {
            TextVertex& vertex = pBuffer[count++];
            vertex.ChannelId = metric.Channel;
            vertex.Position = {static_cast<float>(pen) + left + static_cast<float>(metric.OffsetX),
                               static_cast<float>(metric.OffsetY) + top, 0.1f};
            vertex.Color = info.Color;
            vertex.TexCoord = metric.TexCoord;
            vertex.CharacterDimension = {static_cast<float>(metric.Width), static_cast<float>(metric.Height)};
        }
        pen += metric.AdvanceX;
    }
}

bool TextRenderer::UpdateBuffer(const SceneContext& sceneContext)
{
    GpuDeviceContext* pContext = sceneContext.pDeviceContext;
    if (!m_pVertexBuffer || m_TotalCharacters > m_BufferSize)
    {
        GpuSafeRelease(m_pVertexBuffer);
        m_BufferSize = std::max(m_BufferSize, m_TotalCharacters);
        GpuBufferDesc desc;
        desc.ByteWidth = m_BufferSize * VertexStride;
        desc.Usage = GpuUsage::Dynamic;
        desc.BindFlags = GPU_BIND_VERTEX_BUFFER;
        desc.CPUAccessFlags = GPU_CPU_ACCESS_WRITE;
        GpuDevice* pDevice = sceneContext.pDevice ? sceneContext.pDevice : m_pDevice;
        const HRESULT hr = pDevice ? pDevice->CreateBuffer(&desc, nullptr, &m_pVertexBuffer) : E_POINTER;
        if (Logger::LogHResult(hr, L"TextRenderer::UpdateBuffer"))
        {
            m_pVertexBuffer = nullptr;
            return false;
        }
    }
    if (!pContext)
        return false;

    // Every vertex is written anew: a discarding map leaves the last frame's
    // draws their own storage.
    GpuMappedSubresource mapped;
    if (FAILED(pContext->Map(m_pVertexBuffer, 0, GpuMap::WriteDiscard, 0, &mapped)))
        return false;
    auto* pVertices = static_cast<TextVertex*>(mapped.pData);
    std::fill_n(pVertices, m_BufferSize, TextVertex{});
    std::uint32_t count = 0;
    for (SpriteFont* pFont : m_Fonts)
    {
        const std::uint32_t start = count;
        for (const TextCache& info : pFont->GetTextCache())
            CreateTextVertices(pFont, info, pVertices, count);
        pFont->SetBufferRange(static_cast<int>(start), static_cast<int>(count - start));
        pFont->GetTextCache().clear();
    }
    if (m_KeepVertices)
        m_LastVertices.assign(pVertices, pVertices + count);
    pContext->Unmap(m_pVertexBuffer, 0);
    m_TotalCharacters = 0;
    return true;
}

void TextRenderer::Draw(const SceneContext& sceneContext)
{
    if (m_Fonts.empty())
        return;
    m_LastRuns.clear();
    // Without an effect, a layout or a buffer nothing is drawn, and the
    // texts are dropped: a later frame must not draw them a second time.
    if (!CanDraw() || !sceneContext.pDeviceContext || !UpdateBuffer(sceneContext))
    {
        ClearQueue();
        return;
    }
    GpuDeviceContext* pContext = sceneContext.pDeviceContext;
    pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::PointList);
    const std::uint32_t stride = VertexStride, offset = 0;
    pContext->IASetVertexBuffers(0, 1, &m_pVertexBuffer, &stride, &offset);
    pContext->IASetInputLayout(m_pInputLayout);

    EffectTechniqueDesc techniqueDesc;
    m_pTechnique->GetDesc(&techniqueDesc);
    for (SpriteFont* pFont : m_Fonts)
    {
        // A font whose page failed to load keeps its vertices undrawn.
        if (const TextureData* pTexture = pFont->GetTexture())
        {
            m_pTextureVariable->SetResource(pTexture->GetShaderResourceView());
            const float size[2] = {pTexture->GetDimension().x, pTexture->GetDimension().y};
            m_pTextureSizeVariable->SetFloatVector(size);
            m_pTransformMatrixVariable->SetMatrix(&m_Transform._11);
            const auto start = static_cast<std::uint32_t>(pFont->GetBufferStart());
            const auto count = static_cast<std::uint32_t>(pFont->GetBufferSize());
            m_LastRuns.push_back({pFont, start, count});
            for (std::uint32_t p = 0; p < techniqueDesc.Passes; ++p)
            {
                m_pTechnique->GetPassByIndex(p)->Apply(0, pContext);
                pContext->Draw(count, start);
            }
        }
        pFont->SetAddedToRenderer(false);
    }
    m_Fonts.clear();
}

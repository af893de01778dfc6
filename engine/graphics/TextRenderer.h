#pragma once
#include "engine/graphics/MissingGlyphReport.h"
#include "engine/graphics/SpriteEffectBase.h"
#include "engine/graphics/TextVertex.h"
#include "platform/math/XMath.h"

#include <cstdint>
#include <string>
#include <vector>

class GpuBuffer;
class GpuDevice;
class SpriteFont;
struct SceneContext;
struct TextCache;

// Screen-space text in bitmap fonts. Texts are queued per font during the
// draw pass; Draw writes one point per visible character into one dynamic
// buffer and draws each font's run with its page texture. The effect turns
// each point into the glyph's quad.
class TextRenderer final : private SpriteEffectBase
{
public:
    // One draw of the last Draw: a font's run of characters.
    struct Run
    {
        const SpriteFont* pFont = nullptr;
        std::uint32_t Start = 0;
        std::uint32_t Count = 0;
    };

    static TextRenderer* GetInstance();
    // Releases the layout and the vertex buffer and deletes the renderer.
    static void DestroyInstance();
    static bool HasInstance() { return m_pInstance != nullptr; }

    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Loads the text effect, finds its variables and builds the layout.
    // Without an effect or a variable the renderer draws nothing.
    void Initialize(GpuDevice* pDevice);

    // A null font is ignored. Every character counts towards the buffer,
    // spaces and characters the font lacks included.
    void DrawText(SpriteFont* pFont, const std::wstring& text, XMFLOAT2 position,
                  XMFLOAT4 color = {1.0f, 1.0f, 1.0f, 1.0f});
    // Draws every queued text and empties the queues.
    void Draw(const SceneContext& sceneContext);
    // Grows the buffer when needed and writes the vertices of every queued
    // text. False when there is no buffer to draw from.
    bool UpdateBuffer(const SceneContext& sceneContext);

    bool CanDraw() const { return m_pTechnique != nullptr && m_pInputLayout != nullptr; }
    std::uint32_t GetBufferSize() const { return m_BufferSize; }
    std::uint32_t GetTotalCharacters() const { return m_TotalCharacters; }
    const std::vector<SpriteFont*>& GetFonts() const { return m_Fonts; }
    const std::vector<Run>& GetLastRuns() const { return m_LastRuns; }
    // The vertices last written, for tests; empty unless kept.
    const std::vector<TextVertex>& GetLastVertices() const { return m_LastVertices; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    const XMFLOAT4X4& GetTransform() const { return m_Transform; }

    static constexpr std::uint32_t VertexStride = sizeof(TextVertex);
    static constexpr std::uint32_t InitialBufferSize = 500;

private:
    TextRenderer() = default;
    ~TextRenderer();

    void CreateTextVertices(SpriteFont* pFont, const TextCache& info, TextVertex* pBuffer, std::uint32_t& count);
    // Forgets every queued text, as a frame that drew them would.
    void ClearQueue();

    static inline TextRenderer* m_pInstance = nullptr;

    std::uint32_t m_BufferSize = InitialBufferSize;
    std::uint32_t m_TotalCharacters = 0;
    GpuBuffer* m_pVertexBuffer = nullptr;
    std::vector<SpriteFont*> m_Fonts;
    std::vector<Run> m_LastRuns;
    std::vector<TextVertex> m_LastVertices;
    bool m_KeepVertices = false;
    MissingGlyphReport m_MissingGlyphs;
};

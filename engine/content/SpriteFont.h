#pragma once
#include "engine/content/FontMetric.h"
#include "engine/content/TextCache.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TextureData;

// A bitmap font read from a .fnt file: the metrics of characters 0 to 255,
// the page texture (borrowed from the texture cache) and what the text
// renderer keeps per font during a frame.
class SpriteFont final
{
public:
    static constexpr std::size_t CharacterCount = 256;

    SpriteFont() = default;
    SpriteFont(const SpriteFont&) = delete;
    SpriteFont& operator=(const SpriteFont&) = delete;

    // Characters are compared as unsigned values, so a character of a wide
    // text outside 0..255 (negative ones included) is never in the table.
    static bool IsInTable(wchar_t character) { return static_cast<std::uint32_t>(character) < CharacterCount; }
    // An all-zero, invalid metric for characters outside the table.
    const FontMetric& GetMetric(wchar_t character) const;
    bool IsCharValid(wchar_t character) const { return GetMetric(character).IsValid; }

    const std::wstring& GetFontName() const { return m_FontName; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    std::int16_t GetFontSize() const { return m_FontSize; }
    TextureData* GetTexture() const { return m_pTexture; }

    // The text renderer's per-frame state.
    std::vector<TextCache>& GetTextCache() { return m_TextCache; }
    int GetBufferStart() const { return m_BufferStart; }
    int GetBufferSize() const { return m_BufferSize; }
    void SetBufferRange(int start, int size)
    {
        m_BufferStart = start;
        m_BufferSize = size;
    }
    bool IsAddedToRenderer() const { return m_IsAddedToRenderer; }
    void SetAddedToRenderer(bool added) { m_IsAddedToRenderer = added; }

private:
    friend class SpriteFontLoader;

    std::array<FontMetric, CharacterCount> m_CharTable{};
    std::vector<TextCache> m_TextCache;
    std::wstring m_FontName;
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
    int m_BufferStart = 0;
    int m_BufferSize = 0;
    TextureData* m_pTexture = nullptr;
    std::int16_t m_FontSize = 0;
    bool m_IsAddedToRenderer = false;
};

#pragma once
#include "engine/content/ContentLoader.h"
#include "engine/content/SpriteFont.h"

class BinaryReader;
class TextureData;

// Bitmap fonts in the binary .fnt format (version 3 or later, one page):
// the info, common, pages and chars blocks, in that order. The page texture
// is loaded from the font's folder through the content manager.
class SpriteFontLoader final : public ContentLoader<SpriteFont>
{
public:
    SpriteFontLoader() : ContentLoader<SpriteFont>("font") {}
    using PageLoader = TextureData* (*)(const std::wstring& texturePath);

    // Reads a font from an opened reader. Every size and count is checked
    // against what the file holds: anything unreadable gives one ERROR and
    // null. loadPage fetches the page texture (null: no texture).
    static SpriteFont* ReadFont(BinaryReader& reader, const std::wstring& path, PageLoader loadPage);

protected:
    SpriteFont* LoadContent(const std::wstring& path) override;
    // The page texture belongs to the texture cache.
    void Destroy(SpriteFont* pFont) override { delete pFont; }
};

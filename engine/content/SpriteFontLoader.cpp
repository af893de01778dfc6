/*
 * Reads binary BMFont .fnt files into SpriteFont objects. LoadContent opens the file and passes
 * the reader to ReadFont. ReadFont checks the 'BMF' magic and the version, then walks the info,
 * common, pages and chars blocks in that fixed order, keeping a few fields and skipping the rest.
 * Each failure logs one ERROR naming the file and returns null. The font being built sits in a
 * unique_ptr, so an early return frees it. The page texture comes through the PageLoader callback,
 * so ReadFont can run without the content manager.
 */
#include "engine/content/SpriteFontLoader.h"

#include "engine/content/BinaryReader.h"
#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "engine/core/Logger.h"

#include <memory>
#include <string>

namespace
{
enum FontBlock : int
{
    InfoBlock = 1,
    CommonBlock = 2,
    PagesBlock = 3,
    CharsBlock = 4,
};

// Each character record is a 4-byte id, then x, y, width, height, offsetX, offsetY and advanceX at
// 2 bytes each, then a page byte and a channel byte: 4 + 7 × 2 + 2 = 20.
constexpr std::uint32_t CharRecordBytes = 20;

// Every refusal names the file: a level may hold many fonts.
SpriteFont* Refuse(const std::wstring& path, const wchar_t* message)
{
    Logger::LogFormat(LogLevel::Error, L"SpriteFontLoader::LoadContent > %ls\nPath: '%ls'", message, path.c_str());
    return nullptr;
}

// A block out of its place: which one stands where which was expected.
SpriteFont* Corrupted(const std::wstring& path, int found, int expected, const wchar_t* pName)
{
    // For example, a chars block found where the pages block belongs gives "a block of type 4
    // stands where the pages block, type 3, belongs".
    const std::wstring text = L"corrupted file (a block of type " + std::to_wstring(found) + L" stands where the " +
                              pName + L" block, type " + std::to_wstring(expected) + L", belongs)";
    return Refuse(path, text.c_str());
}

SpriteFont* Damaged(const std::wstring& path, const wchar_t* where)
{
    Logger::LogFormat(LogLevel::Error,
                      L"SpriteFontLoader::LoadContent > Damaged .fnt file: the file ends inside %ls.\nPath: '%ls'",
                      where, path.c_str());
    return nullptr;
}

// The texture stays in the content manager's texture cache, so the font only borrows it and
// Destroy never deletes it.
TextureData* LoadPageTexture(const std::wstring& texturePath) { return ContentManager::Load<TextureData>(texturePath); }

// BMFont's channel bits: 1 blue, 2 green, 4 red, 8 alpha. Several bits (15
// for all channels) name no single component: the channel stays.
void SetChannel(FontMetric& metric, std::uint8_t bits)
{
    // Maps one BMFont channel bit to a component index, 0 red, 1 green, 2 blue, 3 alpha. For
    // example, bits 4 (red) give Channel 0. Any other value leaves Channel as it was.
    switch (bits)
    {
    case 1: metric.Channel = 2; break;
    case 2: metric.Channel = 1; break;
    case 4: metric.Channel = 0; break;
    case 8: metric.Channel = 3; break;
    default: break;
    }
}
}

SpriteFont* SpriteFontLoader::LoadContent(const std::wstring& path)
{
    BinaryReader reader;
    reader.Open(path);
    if (!reader.Exists())
    {
        Logger::LogFormat(LogLevel::Error,
                          L"SpriteFontLoader::LoadContent > Failed to read the assetFile!\nPath: '%ls'", path.c_str());
        return nullptr;
    }
    SpriteFont* pFont = ReadFont(reader, path, &LoadPageTexture);
    // The reader is closed whether ReadFont returns a font or null.
    reader.Close();
    return pFont;
}

SpriteFont* SpriteFontLoader::ReadFont(BinaryReader& reader, const std::wstring& path, PageLoader loadPage)
{
    // Zero-filled, so bytes that a short read leaves unwritten cannot match 'BMF'.
    std::uint8_t magic[3] = {};
    reader.ReadBytes(magic, sizeof magic);
    if (magic[0] != 'B' || magic[1] != 'M' || magic[2] != 'F')
        return Refuse(path, L"Not a valid .fnt font");
    // The version is read as a signed byte, so a byte of 128 or more becomes negative and is
    // refused below.
    const int version = reader.Read<std::int8_t>();
    if (reader.Failed())
        return Damaged(path, L"the header");
    if (version < 3)
        return Refuse(path, L"Only .fnt version 3 is supported");

    auto pFont = std::make_unique<SpriteFont>();
    // Each block starts with its type and size; only the chars block's size
    // is used.
    const auto readBlockType = [&reader](bool unsignedSize, std::uint32_t* pSize)
    {
        const int type = reader.Read<std::int8_t>();
        const std::uint32_t size =
            unsignedSize ? reader.Read<std::uint32_t>() : static_cast<std::uint32_t>(reader.Read<std::int32_t>());
        if (pSize)
            *pSize = size;
        return type;
    };

    int type = readBlockType(false, nullptr);
    if (reader.Failed())
        return Damaged(path, L"the info block");
    if (type != InfoBlock)
        return Corrupted(path, type, InfoBlock, L"info");
    pFont->m_FontSize = reader.Read<std::int16_t>();
    // The info fields between the size and the name are not kept by SpriteFont.
    reader.Skip(12);
    pFont->m_FontName = reader.ReadNullString();
    if (reader.Failed())
        return Damaged(path, L"the info block");

    type = readBlockType(false, nullptr);
    if (reader.Failed())
        return Damaged(path, L"the common block");
    if (type != CommonBlock)
        return Corrupted(path, type, CommonBlock, L"common");
    // Only the page size and page count of the common block are used; the 4 bytes before them and
    // the 5 after are skipped.
    reader.Skip(4);
    const std::uint16_t textureWidth = reader.Read<std::uint16_t>();
    const std::uint16_t textureHeight = reader.Read<std::uint16_t>();
    const std::uint16_t pageCount = reader.Read<std::uint16_t>();
    if (reader.Failed())
        return Damaged(path, L"the common block");
    // A page count of 0 passes; only counts above 1 are refused, since the font holds a single
    // texture.
    if (pageCount > 1)
        return Refuse(path, L"SpriteFont (.fnt): Only one texture per font allowed");
    reader.Skip(5);
    if (reader.Failed())
        return Damaged(path, L"the common block");
    pFont->m_TextureWidth = textureWidth;
    pFont->m_TextureHeight = textureHeight;

    type = readBlockType(false, nullptr);
    if (reader.Failed())
        return Damaged(path, L"the pages block");
    if (type != PagesBlock)
        return Corrupted(path, type, PagesBlock, L"pages");
    const std::wstring pageName = reader.ReadNullString();
    // An empty name is refused because no texture path can be built from it.
    if (pageName.empty())
        return Refuse(path, L"SpriteFont (.fnt): Invalid Font Sprite [Empty]");
    // The page lies next to the font; only '/' separates folders here.
    const std::size_t slash = path.rfind(L'/');
    const std::wstring texturePath =
        (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + pageName;
    // A null loadPage leaves m_pTexture null, so the font is read without touching the texture
    // cache.
    if (loadPage)
        pFont->m_pTexture = loadPage(texturePath);

    std::uint32_t charsSize = 0;
    type = readBlockType(true, &charsSize);
    if (reader.Failed())
        return Damaged(path, L"the chars block");
    if (type != CharsBlock)
        return Corrupted(path, type, CharsBlock, L"chars");
    // Integer division drops a trailing partial record. For example, a size of 45 gives 2 records,
    // and the last 5 bytes are left unread.
    const std::uint32_t recordCount = charsSize / CharRecordBytes;
    // A count the file cannot hold is refused before reading any record.
    if (recordCount > reader.GetRemaining() / CharRecordBytes)
    {
        Logger::LogFormat(LogLevel::Error,
                          L"SpriteFontLoader::LoadContent > Damaged .fnt file: the chars block promises %u characters, "
                          L"the file holds %u.\nPath: '%ls'",
                          recordCount, static_cast<unsigned>(reader.GetRemaining() / CharRecordBytes), path.c_str());
        return nullptr;
    }
    for (std::uint32_t i = 0; i < recordCount; ++i)
    {
        // Only the low 16 bits of the id are kept, so 65601 becomes 65. Ids of 256 and up are
        // warned about, and the other 16 bytes of their record are skipped.
        const std::uint32_t id = reader.Read<std::uint32_t>() % 65536u;
        if (id >= SpriteFont::CharacterCount)
        {
            Logger::LogWarning(L"SpriteFontLoader::LoadContent > Char was not valid: " + std::to_wstring(id));
            reader.Skip(CharRecordBytes - 4);
            continue;
        }
        // x and y are the glyph's top-left texel in the page. They are kept only as the TexCoord
        // fractions below.
        const std::uint16_t x = reader.Read<std::uint16_t>();
        const std::uint16_t y = reader.Read<std::uint16_t>();
        // A repeated id overwrites the metric of the earlier record.
        FontMetric& metric = pFont->m_CharTable[id];
        metric.Width = reader.Read<std::uint16_t>();
        metric.Height = reader.Read<std::uint16_t>();
        metric.OffsetX = reader.Read<std::int16_t>();
        metric.OffsetY = reader.Read<std::int16_t>();
        metric.AdvanceX = reader.Read<std::int16_t>();
        metric.Page = reader.Read<std::uint8_t>();
        metric.IsValid = true;
        // Texel positions to fractions of the page; a page of size 0 gives 0.
        metric.TexCoord = {textureWidth > 0 ? static_cast<float>(x) / static_cast<float>(textureWidth) : 0.0f,
                           textureHeight > 0 ? static_cast<float>(y) / static_cast<float>(textureHeight) : 0.0f};
        // The record's last byte holds the channel bits.
        SetChannel(metric, reader.Read<std::uint8_t>());
    }
    // The count was checked against the file, so no record ran short.
    if (reader.Failed())
        return Damaged(path, L"the chars block");
    // Ownership passes to the caller; this loader's Destroy deletes the font.
    return pFont.release();
}

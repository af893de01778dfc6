// The .fnt reader: the fields it keeps, the errors it gives for broken or
// hostile files (one each, never a crash or a huge allocation), and real
// font files with their page textures loaded through the content manager.
#include "engine/content/BinaryReader.h"
#include "engine/content/ContentManager.h"
#include "engine/content/SpriteFont.h"
#include "engine/content/SpriteFontLoader.h"
#include "engine/content/TextureData.h"
#include "tests/fonts/FntBytes.h"
#include "tests/support/GpuTestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// Reads straight from memory; a null page loader loads no page texture, so GetTexture stays null.
std::unique_ptr<SpriteFont> Read(const ByteWriter& bytes, const std::wstring& path = L"Fonts/test.fnt",
                                 SpriteFontLoader::PageLoader loadPage = nullptr)
{
    BinaryReader reader;
    reader.OpenMemory(bytes.Bytes().data(), bytes.Size());
    return std::unique_ptr<SpriteFont>(SpriteFontLoader::ReadFont(reader, path, loadPage));
}

FntFile TwoCharFont()
{
    FntFile file;
    // 'A': at (8, 4), 10 x 12, offset (1, 2), advance 11, channel bits 4.
    file.Chars.push_back({'A', 8, 4, 10, 12, 1, 2, 11, 0, 4});
    // Space: advance 6 only, channel bits 15.
    file.Chars.push_back({' ', 0, 0, 0, 0, 0, 0, 6, 0, 15});
    return file;
}

std::wstring g_LastPage;
// Records the page path the reader asks for and returns no texture.
TextureData* RecordPage(const std::wstring& path)
{
    g_LastPage = path;
    return nullptr;
}
}

TEST(SpriteFontLoader, KeepsTheFieldsOfEachBlock)
{
    LogCapture log;
    FntFile file = TwoCharFont();
    // Version 4 is accepted, while 2 and -3 fail in the broken-file test.
    file.Version = 4; // read as if it were 3
    const auto font = Read(file.Write());
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(L"Test Font", font->GetFontName());
    EXPECT_EQ(16, font->GetFontSize());
    EXPECT_EQ(64, font->GetTextureWidth());
    EXPECT_EQ(32, font->GetTextureHeight());
    EXPECT_EQ(nullptr, font->GetTexture());
    const FontMetric& a = font->GetMetric(L'A');
    EXPECT_TRUE(a.IsValid);
    EXPECT_EQ(10, a.Width);
    EXPECT_EQ(12, a.Height);
    EXPECT_EQ(1, a.OffsetX);
    EXPECT_EQ(2, a.OffsetY);
    EXPECT_EQ(11, a.AdvanceX);
    EXPECT_EQ(0, a.Channel); // channel bits 4: red
    // Texture coordinates are pixel position over page size: 8 / 64 and 4 / 32, both 0.125.
    EXPECT_FLOAT_EQ(8.0f / 64.0f, a.TexCoord.x);
    EXPECT_FLOAT_EQ(4.0f / 32.0f, a.TexCoord.y);
    EXPECT_EQ(0, font->GetMetric(L' ').Channel); // 15 names no single channel
    // Characters the file never lists stay invalid and all zero.
    const FontMetric& b = font->GetMetric(L'B');
    EXPECT_FALSE(b.IsValid);
    EXPECT_EQ(0, b.Width);
    EXPECT_EQ(0, b.AdvanceX);
    EXPECT_FLOAT_EQ(0.0f, b.TexCoord.x);
    EXPECT_EQ(0, font->GetBufferStart());
    EXPECT_FALSE(font->IsAddedToRenderer());
    EXPECT_TRUE(log.Boxes().empty());
}

TEST(SpriteFontLoader, ChannelBitsPickOneComponentAndALaterRecordOverwrites)
{
    const struct
    {
        std::uint8_t bits;
        int channel;
    } cases[] = {{1, 2}, {2, 1}, {4, 0}, {8, 3}, {15, 0}, {0, 0}, {3, 0}};
    for (const auto& c : cases)
    {
        FntFile file;
        file.Chars.push_back({'x', 0, 0, 1, 1, 0, 0, 1, 0, c.bits});
        const auto font = Read(file.Write());
        ASSERT_NE(nullptr, font);
        EXPECT_EQ(c.channel, font->GetMetric(L'x').Channel) << "bits " << int(c.bits);
    }
    // A second record of the same character: its values win, but bits 15
    // keep the channel the first record set.
    FntFile file;
    file.Chars.push_back({'x', 0, 0, 1, 1, 0, 0, 1, 0, 1});
    file.Chars.push_back({'x', 0, 0, 5, 1, 0, 0, 7, 0, 15});
    const auto font = Read(file.Write());
    // The first record's bits 1 gave channel 2, which the bits-15 record keeps, while its width 5
    // and advance 7 replace the first record's values.
    EXPECT_EQ(2, font->GetMetric(L'x').Channel);
    EXPECT_EQ(5, font->GetMetric(L'x').Width);
    EXPECT_EQ(7, font->GetMetric(L'x').AdvanceX);
}

TEST(SpriteFontLoader, RecordCountIsTheBlockSizeOverTwentyAndIdsUseTheirLow16Bits)
{
    LogCapture log;
    FntFile file;
    // 0x10041 has low 16 bits 0x0041, 'A'.
    file.Chars.push_back({0x10041, 0, 0, 3, 3, 0, 0, 4, 0, 8}); // bit 16 set, 'A' below
    file.Chars.push_back({300, 0, 0, 9, 9, 0, 0, 9, 0, 8});     // outside the table
    file.Chars.push_back({'C', 0, 0, 5, 5, 0, 0, 6, 0, 8});     // still read in step
    file.Chars.push_back({'D', 0, 0, 5, 5, 0, 0, 6, 0, 8});     // beyond the block's size
    // 61 / 20 = 3 whole records, so 'D', the fourth, is never read.
    file.CharsSize = 61;                                        // 3 records and one byte
    const auto font = Read(file.Write());
    ASSERT_NE(nullptr, font);
    EXPECT_TRUE(font->GetMetric(L'A').IsValid);
    EXPECT_EQ(3, font->GetMetric(L'A').Width);
    EXPECT_TRUE(font->GetMetric(L'C').IsValid);
    EXPECT_EQ(6, font->GetMetric(L'C').AdvanceX);
    EXPECT_FALSE(font->GetMetric(L'D').IsValid);
    // The out-of-table id is only logged: reading goes on and no box appears.
    EXPECT_TRUE(log.Contains(L"SpriteFontLoader::LoadContent > Char was not valid: 300"));
    EXPECT_TRUE(log.Boxes().empty());
}

TEST(SpriteFontLoader, CharactersOutsideTheTableAreNeverLookedUp)
{
    const auto font = Read(TwoCharFont().Write());
    ASSERT_NE(nullptr, font);
    // Bytes 0x80.. widen to U+FF80..; a negative wide character must not
    // index the table either.
    for (wchar_t c :
         {wchar_t(256), wchar_t(0xFF80), wchar_t(0xFFFF), static_cast<wchar_t>(-1), static_cast<wchar_t>(-191)})
    {
        // 256 and above, the widened bytes 0xFF80 and up, and negative values all fail IsInTable.
        EXPECT_FALSE(SpriteFont::IsInTable(c));
        EXPECT_FALSE(font->IsCharValid(c));
        EXPECT_EQ(0, font->GetMetric(c).AdvanceX);
    }
}

TEST(SpriteFontLoader, APageOfSizeZeroGivesZeroCoordinates)
{
    FntFile file = TwoCharFont();
    // A zero page size yields zero texture coordinates rather than a division by zero.
    file.TextureWidth = 0;
    file.TextureHeight = 0;
    const auto font = Read(file.Write());
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(0.0f, font->GetMetric(L'A').TexCoord.x);
    EXPECT_EQ(0.0f, font->GetMetric(L'A').TexCoord.y);
}

TEST(SpriteFontLoader, PagePathIsTheFontsFolderByForwardSlashesOnly)
{
    // The page path is the font path up to its last '/' plus the page name; backslashes are not
    // separators, so those paths give the bare name.
    const struct
    {
        const wchar_t* font;
        const wchar_t* page;
    } cases[] = {{L"Resources/Fonts/a.fnt", L"Resources/Fonts/page.png"},
                 {L"./x/y.fnt", L"./x/page.png"},
                 {L"Resources\\Fonts\\a.fnt", L"page.png"},
                 {L"a.fnt", L"page.png"}};
    for (const auto& c : cases)
    {
        g_LastPage.clear();
        EXPECT_NE(nullptr, Read(TwoCharFont().Write(), c.font, &RecordPage));
        EXPECT_EQ(c.page, g_LastPage);
    }
}

TEST(SpriteFontLoader, BrokenFilesGiveOneErrorAndNoFont)
{
    struct Case
    {
        const char* name;
        FntFile file;
        const wchar_t* error;
    };
    std::vector<Case> cases;
    // Each case starts from TwoCharFont, applies one change and names the error expected.
    const auto add = [&](const char* name, auto change, const wchar_t* error)
    {
        FntFile file = TwoCharFont();
        change(file);
        cases.push_back({name, file, error});
    };
    add(
        "magic", [](FntFile& f) { f.Magic = "BMX"; }, L"SpriteFontLoader::LoadContent > Not a valid .fnt font");
    add(
        "version 2", [](FntFile& f) { f.Version = 2; },
        L"SpriteFontLoader::LoadContent > Only .fnt version 3 is supported");
    add(
        "negative version", [](FntFile& f) { f.Version = -3; },
        L"SpriteFontLoader::LoadContent > Only .fnt version 3 is supported");
    add(
        "info type", [](FntFile& f) { f.BlockTypes[0] = 2; },
        L"SpriteFontLoader::LoadContent > corrupted file (a block of type 2 stands where the info block, type 1, "
        L"belongs)");
    add(
        "common type", [](FntFile& f) { f.BlockTypes[1] = 3; },
        L"SpriteFontLoader::LoadContent > corrupted file (a block of type 3 stands where the common block, type 2, "
        L"belongs)");
    add(
        "pages type", [](FntFile& f) { f.BlockTypes[2] = 4; },
        L"SpriteFontLoader::LoadContent > corrupted file (a block of type 4 stands where the pages block, type 3, "
        L"belongs)");
    add(
        "chars type", [](FntFile& f) { f.BlockTypes[3] = 5; },
        L"SpriteFontLoader::LoadContent > corrupted file (a block of type 5 stands where the chars block, type 4, "
        L"belongs)");
    add(
        "two pages", [](FntFile& f) { f.PageCount = 2; },
        L"SpriteFontLoader::LoadContent > SpriteFont (.fnt): Only one texture per font allowed");
    add(
        "empty page", [](FntFile& f) { f.Page.clear(); },
        L"SpriteFontLoader::LoadContent > SpriteFont (.fnt): Invalid Font Sprite [Empty]");
    // 60 / 20 promises 3 records while only 2 (40 bytes) follow.
    add(
        "chars past the end", [](FntFile& f) { f.CharsSize = 60; },
        L"the chars block promises 3 characters, the file holds 2.");
    // 0xFFFFFFFF / 20 = 214748364 records, reported against the 2 present instead of being read.
    add(
        "huge chars size", [](FntFile& f) { f.CharsSize = 0xFFFFFFFFu; },
        L"the chars block promises 214748364 characters, the file holds 2.");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(nullptr, Read(c.file.Write()));
        // Exactly one message box per broken file, never a second for the same failure.
        ASSERT_EQ(1u, log.Boxes().size());
        EXPECT_NE(std::wstring::npos, log.Boxes()[0].find(c.error))
            << std::string(log.Boxes()[0].begin(), log.Boxes()[0].end());
        // Every box ends with the font's path.
        EXPECT_NE(std::wstring::npos, log.Boxes()[0].find(L"\nPath: 'Fonts/test.fnt'"));
    }
}

TEST(SpriteFontLoader, EveryTruncationGivesOneErrorAndNoFont)
{
    const ByteWriter whole = TwoCharFont().Write();
    // Every prefix, from 0 bytes to one short of the whole file, must fail.
    for (std::size_t size = 0; size < whole.Size(); ++size)
    {
        SCOPED_TRACE("first " + std::to_string(size) + " bytes");
        LogCapture log;
        BinaryReader reader;
        // The reader sees only the first size bytes.
        reader.OpenMemory(whole.Bytes().data(), size);
        std::unique_ptr<SpriteFont> font(SpriteFontLoader::ReadFont(reader, L"t.fnt", nullptr));
        EXPECT_EQ(nullptr, font);
        ASSERT_EQ(1u, log.Boxes().size());
        EXPECT_NE(std::wstring::npos, log.Boxes()[0].find(L"\nPath: 't.fnt'"));
    }
}

// A null-driver GPU device backs ContentManager, which is set up before each test and released
// after it.
class SpriteFontFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed device creation stops the test here, reporting why.
        ASSERT_TRUE(m_Gpu) << m_Gpu.Failure();
        ContentManager::Initialize(m_Gpu.pDevice);
    }
    void TearDown() override { ContentManager::Release(); }
    GpuTestDevice m_Gpu{GpuDriverType::Null};
};

TEST_F(SpriteFontFiles, TheSampleFontLoadsWithItsPage)
{
    LogCapture log;
    SpriteFont* pFont = ContentManager::Load<SpriteFont>(L"Resources/Fonts/DejaVuSans_24.fnt");
    ASSERT_NE(nullptr, pFont);
    EXPECT_EQ(L"DejaVu Sans", pFont->GetFontName());
    EXPECT_EQ(24, pFont->GetFontSize());
    ASSERT_NE(nullptr, pFont->GetTexture());
    // The page texture's size matches the size written in the common block.
    EXPECT_EQ(float(pFont->GetTextureWidth()), pFont->GetTexture()->GetDimension().x);
    EXPECT_EQ(float(pFont->GetTextureHeight()), pFont->GetTexture()->GetDimension().y);
    for (wchar_t c = 32; c < 127; ++c)
        EXPECT_TRUE(pFont->IsCharValid(c)) << int(c);
    // 0xE9 is listed but 0x7F is not, showing the font's own coverage.
    EXPECT_TRUE(pFont->IsCharValid(L'\xE9'));
    EXPECT_FALSE(pFont->IsCharValid(L'\x7F'));
    const FontMetric& m = pFont->GetMetric(L'M');
    EXPECT_GT(m.Width, 10);
    EXPECT_GT(m.AdvanceX, 10);
    EXPECT_EQ(3, m.Channel); // white glyphs in alpha
    // A second Load of the same path returns the cached font.
    EXPECT_EQ(pFont, ContentManager::Load<SpriteFont>(L"Resources/Fonts/DejaVuSans_24.fnt"));
    EXPECT_TRUE(log.Boxes().empty());
}

TEST_F(SpriteFontFiles, BackslashPathLoadsTheFontButLooksForThePageInTheWorkingFolder)
{
    TempFolder files;
    const auto folder = files.Path();
    // A name chosen so that no such page exists in the working folder.
    const std::string page = "tarnwick_font_page_absent.png";
    FntFile file = TwoCharFont();
    file.Page = page;
    ASSERT_TRUE(files.Write("sub/slashes.fnt", file.Write().Bytes()));
    // The real page is copied next to the font so the forward-slash path can find it.
    ASSERT_TRUE(std::filesystem::copy_file("Resources/Fonts/DejaVuSans_24_0.png", folder / "sub" / page));
    LogCapture log;
    const std::wstring forward = (folder / "sub" / "slashes.fnt").wstring();
    // With forward slashes, the page is looked up in the font's own folder and loads with no box.
    SpriteFont* pFont = ContentManager::Load<SpriteFont>(forward);
    ASSERT_NE(nullptr, pFont);
    EXPECT_NE(nullptr, pFont->GetTexture());
    EXPECT_TRUE(log.Boxes().empty());

    std::wstring backslashes = forward;
    // The same path with backslashes only.
    for (wchar_t& c : backslashes)
        if (c == L'/')
            c = L'\\';
    SpriteFont* pOther = ContentManager::Load<SpriteFont>(backslashes);
    ASSERT_NE(nullptr, pOther);
    EXPECT_EQ(nullptr, pOther->GetTexture()); // no such page in the working folder
    // The missing page is reported in a box, yet the font itself still loads.
    EXPECT_FALSE(log.Boxes().empty());
}

TEST_F(SpriteFontFiles, AMissingFileIsReportedAndNotCached)
{
    LogCapture log;
    EXPECT_EQ(nullptr, ContentManager::Load<SpriteFont>(L"Resources/Fonts/NoSuchFont.fnt"));
    EXPECT_TRUE(log.Contains(
        L"SpriteFontLoader::LoadContent > Failed to read the assetFile!\nPath: 'Resources/Fonts/NoSuchFont.fnt'"));
    // A failed load leaves nothing in the SpriteFont cache.
    EXPECT_EQ(0u, ContentLoader<SpriteFont>::GetCacheSize());
}

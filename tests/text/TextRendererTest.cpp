// The text renderer and text component on real GL: glyphs are taken from
// the channel their font names and land at pen + offset; the buffer grows
// and is shared by every font of a frame; odd characters and fonts are
// handled without drawing garbage.
#include "engine/content/SpriteFont.h"
#include "engine/graphics/TextComponent.h"
#include "engine/graphics/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "platform/strings/WideString.h"
#include "tests/content/DdsBytes.h"
#include "tests/fonts/FntBytes.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const TempFolder& Files() { return TempFolder::OfProgram(); }

// A 32 x 16 page: 'A' (0, 0) 4 x 6 in red, 'B' (8, 0) 4 x 6 in green, 'C'
// (16, 0) 4 x 6 in alpha; every other component 0 in those boxes. 'W' is
// 50 wide in its advance and 20 tall. 'é' (233) is drawn as 'B' is.
fs::path WriteTestFont(const std::string& name, const std::string& fontName = "Test Font")
{
    const fs::path folder = Files().Path();
    DdsHeader header;
    header.Width = 32;
    header.Height = 16;
    ByteWriter page = header.Write();
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 32; ++x)
        {
            std::uint32_t texel = 0;
            if (y < 6 && x < 4)
                texel = 0x000000ffu;
            else if (y < 6 && x >= 8 && x < 12)
                texel = 0x0000ff00u;
            else if (y < 6 && x >= 16 && x < 20)
                texel = 0xff000000u;
            page.U32(texel);
        }
    Files().Write(name + ".dds", page.Bytes());

    FntFile file;
    file.Name = fontName;
    file.TextureWidth = 32;
    file.TextureHeight = 16;
    file.Page = name + ".dds";
    file.Chars = {{'A', 0, 0, 4, 6, 0, 0, 10, 0, 4},  {'B', 8, 0, 4, 6, 0, 2, 5, 0, 2},
                  {'C', 16, 0, 4, 6, 1, 0, 7, 0, 8},  {' ', 0, 0, 0, 0, 0, 0, 6, 0, 15},
                  {'W', 0, 0, 4, 20, 0, 0, 50, 0, 4}, {0xE9, 8, 0, 4, 6, 0, 2, 5, 0, 2}};
    Files().Write(name + ".fnt", file.Write().Bytes());
    return folder / (name + ".fnt");
}

class TextRendererTest : public SpriteTestBase
{
protected:
    void SetUpOnDevice() override
    {
        TextRenderer::GetInstance()->Initialize(m_Gpu.pDevice);
        ASSERT_TRUE(TextRenderer::GetInstance()->CanDraw());
        TextRenderer::GetInstance()->SetKeepVertices(true);
        m_pFont = ContentManager::Load<SpriteFont>(WriteTestFont("font_a").wstring());
        ASSERT_NE(nullptr, m_pFont);
        ASSERT_NE(nullptr, m_pFont->GetTexture());
    }
    void TearDown() override
    {
        m_Objects.clear();
        TextRenderer::DestroyInstance();
        SpriteTestBase::TearDown();
    }
    TextRenderer& Renderer() { return *TextRenderer::GetInstance(); }

    TextComponent* AddText(const std::wstring& font, const std::wstring& text, XMFLOAT3 position, XMFLOAT2 pivot)
    {
        auto pObject = std::make_unique<GameObject>();
        auto* pText = new TextComponent(font, text, {1, 1, 1, 1}, pivot);
        pObject->AddComponent(pText);
        pObject->GetTransform()->Translate(position);
        pObject->RootInitialize(m_Context);
        pObject->RootPostInitialize(m_Context);
        pObject->RootUpdate(m_Context);
        m_Objects.push_back(std::move(pObject));
        return pText;
    }
    void DrawObjects()
    {
        for (auto& pObject : m_Objects)
            pObject->RootDraw(m_Context);
    }

    static bool IsWhite(const std::array<int, 4>& p) { return Near(p, 255, 255, 255); }

    SpriteFont* m_pFont = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
};
}

TEST_F(TextRendererTest, GlyphsLandAtPenPlusOffsetTakenFromTheirChannel)
{
    BeginFrame();
    Renderer().DrawText(m_pFont, L"A B", {100, 50});
    Renderer().DrawText(m_pFont, L"C", {20, 10}, {1, 0, 0, 1});
    EXPECT_EQ(4u, Renderer().GetTotalCharacters());
    Renderer().Draw(m_Context);
    // 'A': red channel, 4 x 6 at (100, 50).
    EXPECT_TRUE(IsWhite(Pixel(100, 50)));
    EXPECT_TRUE(IsWhite(Pixel(103, 55)));
    EXPECT_TRUE(IsBackground(Pixel(104, 52)));
    EXPECT_TRUE(IsBackground(Pixel(101, 56)));
    // The space moves the pen by 6 after A's 10: 'B' (green, y offset 2) at (116, 52).
    EXPECT_TRUE(IsBackground(Pixel(117, 51)));
    EXPECT_TRUE(IsWhite(Pixel(116, 52)));
    EXPECT_TRUE(IsWhite(Pixel(119, 57)));
    EXPECT_TRUE(IsBackground(Pixel(120, 54)));
    EXPECT_TRUE(IsBackground(Pixel(110, 52)));
    // 'C': alpha channel, x offset 1, tinted red.
    EXPECT_TRUE(Near(Pixel(21, 12), 255, 0, 0));
    EXPECT_TRUE(IsBackground(Pixel(20, 12)));
    EXPECT_TRUE(IsBackground(Pixel(25, 12)));

    const auto& vertices = Renderer().GetLastVertices();
    ASSERT_EQ(3u, vertices.size());
    EXPECT_FLOAT_EQ(100.0f, vertices[0].Position.x);
    EXPECT_FLOAT_EQ(116.0f, vertices[1].Position.x);
    EXPECT_FLOAT_EQ(52.0f, vertices[1].Position.y);
    EXPECT_FLOAT_EQ(0.1f, vertices[1].Position.z);
    EXPECT_EQ(1u, vertices[1].ChannelId);
    EXPECT_FLOAT_EQ(8.0f / 32.0f, vertices[1].TexCoord.x);
    EXPECT_EQ(3u, vertices[2].ChannelId);
    EXPECT_TRUE(Renderer().GetFonts().empty());
    EXPECT_FALSE(m_pFont->IsAddedToRenderer());
    EXPECT_TRUE(m_pFont->GetTextCache().empty());
    EXPECT_EQ(0u, Renderer().GetTotalCharacters());
}

TEST_F(TextRendererTest, ComponentMeasuresAdvancesAndTallestGlyphAndPlacesItsBoxByThePivot)
{
    const std::wstring font = (Files().Path() / "font_a.fnt").wstring();
    // "A B": 10 + 6 + 5; the tallest glyph is 6.
    TextComponent* pAB = AddText(font, L"A B", {100, 50, 0}, {0, 0});
    EXPECT_FLOAT_EQ(21.0f, pAB->MeasureText().x);
    EXPECT_FLOAT_EQ(6.0f, pAB->MeasureText().y);
    // Width 100, height 20 at (640, 360), centred: the pen starts at (590, 350).
    TextComponent* pWW = AddText(font, L"WW", {640, 360, 7}, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(590.0f, pWW->GetTextPosition().x);
    EXPECT_FLOAT_EQ(350.0f, pWW->GetTextPosition().y);
    // Characters outside the table or the font add nothing.
    TextComponent* pOdd = AddText(font,
                                  L"A\x20AC"
                                  L"Z",
                                  {0, 0, 0}, {0, 0});
    EXPECT_FLOAT_EQ(10.0f, pOdd->MeasureText().x);
    TextComponent* pEmpty = AddText(font, L"", {0, 0, 0}, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(0.0f, pEmpty->MeasureText().y);
}

// A level's text is UTF-8, held as its bytes (each widened on its own):
// what is measured and drawn are its characters. "Aé–B": the 'é' is drawn,
// the '–' the font lacks takes no room and warns once over many frames.
TEST_F(TextRendererTest, Utf8TextDrawsItsCharactersAndWarnsOnceForOneItsFontLacks)
{
    const std::wstring font = (Files().Path() / "font_a.fnt").wstring();
    const std::wstring bytes = WidenBytes("A\xC3\xA9\xE2\x80\x93"
                                          "B");
    ASSERT_EQ(7u, bytes.size());
    LogCapture log;
    TextComponent* pText = AddText(font, bytes, {100, 50, 0}, {0, 0});
    EXPECT_EQ(bytes, pText->GetText());
    EXPECT_EQ(L"A\u00E9\u2013B", pText->GetDisplayText());
    EXPECT_FLOAT_EQ(20.0f, pText->MeasureText().x); // 10 + 5 + 0 + 5
    for (int frame = 0; frame < 3; ++frame)
    {
        BeginFrame();
        DrawObjects();
        Renderer().Draw(m_Context);
    }
    // 'é' from the green box at pen 10 (y offset 2), 'B' after it at 15.
    EXPECT_TRUE(IsWhite(Pixel(110, 52)));
    EXPECT_TRUE(IsWhite(Pixel(113, 57)));
    EXPECT_TRUE(IsWhite(Pixel(115, 52)));
    const auto& vertices = Renderer().GetLastVertices();
    ASSERT_EQ(3u, vertices.size());
    EXPECT_FLOAT_EQ(110.0f, vertices[1].Position.x);
    EXPECT_FLOAT_EQ(115.0f, vertices[2].Position.x);
    int warnings = 0;
    for (const std::wstring& line : log.Lines())
        warnings += line.find(L"CHARACTER: \u2013 (8211)") != std::wstring::npos ? 1 : 0;
    EXPECT_EQ(1, warnings);
    EXPECT_EQ(1u, log.Lines().size());
    EXPECT_TRUE(log.Boxes().empty());
}

TEST_F(TextRendererTest, TwoComponentsOfOneFontShareOneRun)
{
    const std::wstring font = (Files().Path() / "font_a.fnt").wstring();
    AddText(font, L"AB", {10, 10, 0}, {0, 0});
    AddText(font, L"CA", {10, 40, 0}, {0, 0});
    BeginFrame();
    DrawObjects();
    ASSERT_EQ(1u, Renderer().GetFonts().size());
    EXPECT_EQ(2u, m_pFont->GetTextCache().size());
    Renderer().Draw(m_Context);
    ASSERT_EQ(1u, Renderer().GetLastRuns().size());
    EXPECT_EQ(0u, Renderer().GetLastRuns()[0].Start);
    EXPECT_EQ(4u, Renderer().GetLastRuns()[0].Count);
    EXPECT_TRUE(IsWhite(Pixel(11, 11)));
    EXPECT_TRUE(IsWhite(Pixel(11, 41)));
}

TEST_F(TextRendererTest, EachFontDrawsExactlyItsOwnVertices)
{
    SpriteFont* pOther = ContentManager::Load<SpriteFont>(WriteTestFont("font_b").wstring());
    ASSERT_NE(nullptr, pOther);
    BeginFrame();
    Renderer().DrawText(m_pFont, L"AAA", {0, 0});
    Renderer().DrawText(pOther, L"BB", {0, 20});
    Renderer().DrawText(m_pFont, L"", {0, 40}); // queues nothing visible
    Renderer().Draw(m_Context);
    const auto& runs = Renderer().GetLastRuns();
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(m_pFont, runs[0].pFont);
    EXPECT_EQ(0u, runs[0].Start);
    EXPECT_EQ(3u, runs[0].Count);
    EXPECT_EQ(pOther, runs[1].pFont);
    EXPECT_EQ(3u, runs[1].Start);
    EXPECT_EQ(2u, runs[1].Count);

    Renderer().DrawText(m_pFont, L"", {0, 40});
    Renderer().Draw(m_Context);
    ASSERT_EQ(1u, Renderer().GetLastRuns().size());
    EXPECT_EQ(0u, Renderer().GetLastRuns()[0].Count);
}

TEST_F(TextRendererTest, BufferGrowsToTheFramesCharactersAndNeverShrinks)
{
    EXPECT_EQ(500u, Renderer().GetBufferSize());
    Renderer().DrawText(m_pFont, std::wstring(600, L'A'), {0, 0});
    Renderer().Draw(m_Context);
    EXPECT_EQ(600u, Renderer().GetBufferSize());
    EXPECT_EQ(600u, Renderer().GetLastRuns()[0].Count);
    Renderer().DrawText(m_pFont, std::wstring(10, L'A'), {0, 0});
    Renderer().Draw(m_Context);
    EXPECT_EQ(600u, Renderer().GetBufferSize());
    EXPECT_EQ(10u, Renderer().GetLastRuns()[0].Count);
}

// Drawn every frame, a text with a character its font lacks warns once, not
// every frame; another text with the same character warns once more.
TEST_F(TextRendererTest, UnsupportedCharactersWarnOncePerTextAndTakeNoRoom)
{
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame)
    {
        Renderer().DrawText(m_pFont,
                            L"A\x20AC"
                            L"B",
                            {0, 0});
        if (frame == 2)
            Renderer().DrawText(m_pFont, L"\x20AC", {0, 20});
        Renderer().Draw(m_Context);
    }
    int warnings = 0;
    for (const std::wstring& line : log.Lines())
        if (line.find(
                L"TextRenderer::CreateTextVertices > Char not supported for current font.\nCHARACTER: \x20AC (8364)\n"
                L"FONT: Test Font") != std::wstring::npos)
            ++warnings;
    EXPECT_EQ(2, warnings);
    const auto& vertices = Renderer().GetLastVertices();
    ASSERT_EQ(2u, vertices.size());
    EXPECT_FLOAT_EQ(10.0f, vertices[1].Position.x); // the euro did not move the pen
    EXPECT_TRUE(log.Boxes().empty());
}

TEST_F(TextRendererTest, AFontWithoutANameIsNeverQueuedAndOneWithoutAPageIsNotDrawn)
{
    const fs::path nameless = WriteTestFont("font_nameless", "");
    TextComponent* pText = AddText(nameless.wstring(), L"AB", {0, 0, 0}, {0, 0});
    ASSERT_NE(nullptr, pText->GetFont());
    DrawObjects();
    EXPECT_TRUE(Renderer().GetFonts().empty());
    EXPECT_EQ(0u, Renderer().GetTotalCharacters());

    const fs::path pageless = WriteTestFont("font_pageless");
    fs::remove(fs::path(pageless).replace_extension(".dds"));
    LogCapture log;
    SpriteFont* pFont = ContentManager::Load<SpriteFont>(pageless.wstring());
    ASSERT_NE(nullptr, pFont);
    EXPECT_EQ(nullptr, pFont->GetTexture());
    BeginFrame();
    Renderer().DrawText(pFont, L"AB", {0, 0});
    Renderer().Draw(m_Context);
    EXPECT_TRUE(Renderer().GetLastRuns().empty());
    EXPECT_EQ(2u, pFont->GetBufferSize()); // built, not drawn
    EXPECT_FALSE(pFont->IsAddedToRenderer());
    EXPECT_TRUE(IsBackground(Pixel(1, 1)));
}

TEST_F(TextRendererTest, TheSampleFontDrawsReadableGlyphs)
{
    TextComponent* pText = AddText(L"Resources/Fonts/DejaVuSans_24.fnt", L"Hi!", {64, 48, 0}, {0.5f, 0.5f});
    ASSERT_NE(nullptr, pText->GetFont());
    const XMFLOAT2 size = pText->MeasureText();
    const XMFLOAT2 origin = pText->GetTextPosition();
    EXPECT_GT(size.x, 20.0f);
    BeginFrame();
    DrawObjects();
    Renderer().Draw(m_Context);
    // The 'H' has two full-height stems: some column left of the middle of
    // the box is lit from top to bottom of the glyph.
    const SpriteFont& font = *pText->GetFont();
    const FontMetric& h = font.GetMetric(L'H');
    int lit = 0, litOutside = 0;
    for (std::uint32_t y = 0; y < Height; ++y)
        for (std::uint32_t x = 0; x < Width; ++x)
        {
            const bool inside =
                x >= origin.x - 1 && x <= origin.x + size.x + 1 && y >= origin.y - 2 && y <= origin.y + 2 + 2 * size.y;
            const bool bright = Pixel(x, y)[0] > 128;
            (inside ? lit : litOutside) += bright ? 1 : 0;
        }
    EXPECT_GT(lit, int(h.Height)); // at least a stem's worth
    EXPECT_EQ(0, litOutside);
}

// A centred text of odd width starts between two pixels. Its glyphs keep the
// font's spacing there: "lives left" drawn off the pixel grid is the picture
// it makes on the grid, moved by whole pixels. Sampled texel for texel, a
// text half a pixel off put every pixel centre on a texel edge, where each
// glyph rounded its own way: a gap after an 'l' grew by a pixel and the next
// one shrank.
TEST_F(TextRendererTest, ATextOffThePixelGridKeepsTheFontsSpacing)
{
    const wchar_t* const font = L"Resources/Fonts/DejaVuSans_24.fnt";
    // The lit pixels of rows [y0, y1), cut to their bounding box.
    auto litBox = [this](std::uint32_t y0, std::uint32_t y1)
    {
        std::vector<std::string> rows;
        std::uint32_t left = Width, right = 0;
        for (std::uint32_t y = y0; y < y1; ++y)
        {
            std::string row;
            for (std::uint32_t x = 0; x < Width; ++x)
            {
                const bool lit = Pixel(x, y)[0] > 128;
                row += lit ? '#' : '.';
                if (lit)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            if (row.find('#') != std::string::npos || !rows.empty())
                rows.push_back(row);
        }
        while (!rows.empty() && rows.back().find('#') == std::string::npos)
            rows.pop_back();
        for (std::string& row : rows)
            row = left <= right ? row.substr(left, right - left + 1) : std::string();
        return rows;
    };
    // The gaps between the lit columns of a picture, left to right.
    auto gaps = [](const std::vector<std::string>& rows)
    {
        std::vector<int> found;
        const std::size_t width = rows.empty() ? 0 : rows[0].size();
        int run = 0;
        for (std::size_t x = 0; x < width; ++x)
        {
            bool lit = false;
            for (const std::string& row : rows)
                lit = lit || row[x] == '#';
            if (!lit)
                ++run;
            else if (run > 0)
            {
                found.push_back(run);
                run = 0;
            }
        }
        return found;
    };

    struct Case
    {
        float x, y;
    };
    for (const Case& c :
         {Case{10.5f, 50.0f}, Case{10.0f, 50.5f}, Case{10.5f, 50.5f}, Case{11.5f, 49.5f}, Case{10.25f, 50.75f}})
    {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
        m_Objects.clear();
        AddText(font, L"lives left", {10.0f, 2.0f, 0.0f}, {0.0f, 0.0f});
        AddText(font, L"lives left", {c.x, c.y, 0.0f}, {0.0f, 0.0f});
        BeginFrame();
        DrawObjects();
        Renderer().Draw(m_Context);
        const std::vector<std::string> onGrid = litBox(0, 40), offGrid = litBox(40, Height);
        ASSERT_FALSE(onGrid.empty());
        const std::vector<int> wanted = gaps(onGrid), drawn = gaps(offGrid);
        // "l" "i": the first gap is the one after the 'l'.
        ASSERT_FALSE(wanted.empty());
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(wanted[0], drawn[0]) << "the gap after the 'l'";
        EXPECT_EQ(wanted, drawn);
        EXPECT_EQ(onGrid, offGrid);
    }
}

TEST(TextRendererNoEffect, MissingEffectDrawsNothingAndSpendsTheQueue)
{
    GpuTestDevice gpu;
    ASSERT_TRUE(gpu) << gpu.Failure();
    LogCapture log;
    const auto saved = fs::current_path();
    const TempFolder empty;
    fs::current_path(empty.Path());
    ContentManager::Initialize(gpu.pDevice);
    TextRenderer* pRenderer = TextRenderer::GetInstance();
    pRenderer->Initialize(gpu.pDevice);
    fs::current_path(saved);
    EXPECT_FALSE(pRenderer->CanDraw());
    SpriteFont* pFont = ContentManager::Load<SpriteFont>(WriteTestFont("font_c").wstring());
    ASSERT_NE(nullptr, pFont);
    SceneContext context;
    context.pDevice = gpu.pDevice;
    context.pDeviceContext = gpu.pContext;
    pRenderer->DrawText(pFont, L"AB", {0, 0});
    pRenderer->Draw(context);
    EXPECT_TRUE(pRenderer->GetFonts().empty());
    EXPECT_TRUE(pFont->GetTextCache().empty());
    EXPECT_FALSE(pFont->IsAddedToRenderer());
    EXPECT_EQ(0u, pRenderer->GetTotalCharacters());
    TextRenderer::DestroyInstance();
    ContentManager::Release();
}

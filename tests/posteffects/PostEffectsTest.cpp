// The game's post effects on real GL with their shipped effect files: what
// each does to a known image, and how the composites size and chain their
// passes.
#include "engine/graphics/PostBlur.h"
#include "gameplay/posteffects/PostBloom.h"
#include "gameplay/posteffects/PostGaussianBlur.h"
#include "gameplay/posteffects/PostScanline.h"
#include "gameplay/posteffects/PostVHSAberation.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "tests/post/PostTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace posttest;

namespace
{
// Adds the three colour channels and leaves out alpha, so a pixel's brightness compares as one
// number from 0 to 765.
int Sum(const Rgba& p) { return p[0] + p[1] + p[2]; }

using PostEffects = PostFixture;

// Fixture for a 256 x 16 image, wide enough that a sideways colour shift shows on both sides of a
// thin line and still stays inside the image.
class WidePostEffects : public PostFixture
{
protected:
    // The size is set in the constructor, which gtest runs before SetUp and before the test body.
    WidePostEffects()
    {
        Width = 256;
        Height = 16;
    }
};
}

TEST_F(PostEffects, BloomBrightensAroundABrightSpot)
{
    // Black with a white 4 x 4 block in the middle.
    RenderTarget* pInput = MakeImage(
        [](int x, int y) {
            // The block covers x 14 to 17 and y 6 to 9. Pixel (15, 7) lies inside it, (12, 8) is
            // two pixels to its left, and (1, 1) is a far corner.
            return x >= 14 && x < 18 && y >= 6 && y < 10 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
        });
    // The log is captured only around Initialize. An empty log after it means every variable
    // lookup in the shipped effect files succeeded.
    LogCapture log;
    PostBloom bloom;
    EXPECT_EQ(bloom.GetRenderIndex(), 5);
    EXPECT_FLOAT_EQ(bloom.GetIntensity(), 0.675f);
    bloom.Initialize(m_Context);
    EXPECT_TRUE(log.Lines().empty()) << "every variable of the shipped effects is found";
    bloom.Draw(m_Context, pInput);
    RenderTarget* pOut = bloom.GetRenderTarget();
    ASSERT_NE(pOut, nullptr);
    // The bloom draws at full size, while the Gaussian blur reports a scale of 0.5.
    EXPECT_EQ(bloom.GetScale().x, 1.0f);
    EXPECT_TRUE(Near(Pixel(pOut, 15, 7), {255, 255, 255, 255}));
    // Beside the block, black before, now lit; far away it stays darker.
    const int beside = Sum(Pixel(pOut, 12, 8));
    EXPECT_GT(beside, 30);
    EXPECT_LT(Sum(Pixel(pOut, 1, 1)), beside);
    // The highlights are unbound once the combine has drawn.
    GpuShaderResourceView* pBound = reinterpret_cast<GpuShaderResourceView*>(1);
    bloom.GetCombine()->GetHighlightVariable()->GetResource(&pBound);
    EXPECT_EQ(pBound, nullptr);
}

TEST_F(PostEffects, BloomLeavesADarkImageAlone)
{
    // A uniform grey of 60 has nothing bright enough to bloom, so the output should match the
    // input within Near's tolerance.
    RenderTarget* pInput = MakeImage([](int, int) { return Rgba{60, 60, 60, 255}; });
    PostBloom bloom;
    bloom.Initialize(m_Context);
    bloom.Draw(m_Context, pInput);
    EXPECT_TRUE(Near(Pixel(bloom.GetRenderTarget(), 10, 10), {60, 60, 60, 255}));
}

TEST_F(PostEffects, GaussianBlurWorksAtHalfSizeWithStrideOne)
{
    // Integer halving gives 33 / 2 = 16 and 17 / 2 = 8, the target sizes checked for each pass
    // below.
    AppSettings::Width = 33; // odd sizes round down
    AppSettings::Height = 17;
    PostGaussianBlur blur;
    blur.Initialize(m_Context);
    // The checks below run after the second call, so they hold only if re-initializing leaves the
    // targets and settings as the first call made them.
    blur.Initialize(m_Context); // a second time changes nothing
    for (PostProcessingMaterial* pPass : {static_cast<PostProcessingMaterial*>(blur.GetHorizontalPass()),
                                          static_cast<PostProcessingMaterial*>(blur.GetVerticalPass()),
                                          static_cast<PostProcessingMaterial*>(blur.GetDownsamplePass())})
    {
        ASSERT_NE(pPass->GetRenderTarget(), nullptr);
        EXPECT_EQ(pPass->GetRenderTarget()->GetDesc().Width, 16);
        EXPECT_EQ(pPass->GetRenderTarget()->GetDesc().Height, 8);
        EXPECT_EQ(pPass->GetUVExtent().x, 2.0f);
    }
    EXPECT_EQ(blur.GetScale().x, 0.5f);
    // The composite's result is the vertical pass's own target, not a separate copy.
    EXPECT_EQ(blur.GetRenderTarget(), blur.GetVerticalPass()->GetRenderTarget());
    std::int32_t stride = 0;
    // The stride is read back from the horizontal pass's effect variable, so this checks the value
    // the shader receives.
    blur.GetHorizontalPass()->GetStrideVariable()->GetInt(&stride);
    EXPECT_EQ(stride, 1);

    // A single bright column spreads to its neighbours, over the whole
    // half-size target (the window-size viewport maps the full source).
    RenderTarget* pInput = MakeImage(
        [](int x, int) {
            // The two-pixel column at x 16 and 17 averages down to half-size column 8. Blurring
            // then spreads it to column 6 and lowers its peak below 255. Every row is the same, so
            // row 4 at column 0 matches row 0.
            return x == 16 || x == 17 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
        });
    blur.Draw(m_Context, pInput);
    RenderTarget* pOut = blur.GetRenderTarget();
    EXPECT_GT(Pixel(pOut, 8, 4)[0], Pixel(pOut, 6, 4)[0]);
    EXPECT_GT(Pixel(pOut, 6, 4)[0], 0);
    EXPECT_EQ(Pixel(pOut, 0, 4)[0], Pixel(pOut, 0, 0)[0]);
    EXPECT_LT(Pixel(pOut, 8, 4)[0], 255);
}

TEST_F(PostEffects, ScanlinesDarkenAlternateRows)
{
    RenderTarget* pInput = MakeImage([](int, int) { return Rgba{200, 200, 200, 255}; });
    PostScanline scanline;
    EXPECT_EQ(scanline.GetRenderIndex(), 50);
    // With Height / 2 bands, each band covers two rows, one lighter and one darker. Row 2
    // therefore repeats row 0 and row 3 repeats row 1.
    scanline.m_Scanlines = static_cast<float>(Height) / 2.0f; // one band per two rows
    scanline.m_Intensity = 0.5f;
    scanline.Initialize(m_Context);
    scanline.Draw(m_Context, pInput);
    RenderTarget* pOut = scanline.GetRenderTarget();
    const int row0 = Pixel(pOut, 5, 0)[0];
    const int row1 = Pixel(pOut, 5, 1)[0];
    // The difference is taken as an absolute value because the band's phase decides which row is
    // the darker one.
    EXPECT_GT(row0 - row1 > 0 ? row0 - row1 : row1 - row0, 60);
    EXPECT_NEAR(Pixel(pOut, 5, 2)[0], row0, 2);
    EXPECT_NEAR(Pixel(pOut, 20, 3)[0], row1, 2);
    // Scanlines only darken, so no row may rise above the input's 200, allowing 1 for rounding.
    EXPECT_LE(std::max(row0, row1), 201);
}

TEST_F(WidePostEffects, VHSAberationPullsRedAndBlueApart)
{
    RenderTarget* pInput = MakeImage(
        [](int x, int) {
            // A four-pixel white line at x 126 to 129. Pixel 125 lies just left of it and pixel
            // 130 just right, while 127 stays near white.
            return x >= 126 && x < 130 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
        });
    PostVHSAberation vhs;
    EXPECT_EQ(vhs.GetRenderIndex(), 10);
    vhs.Initialize(m_Context);
    vhs.Draw(m_Context, pInput);
    RenderTarget* pOut = vhs.GetRenderTarget();
    const Rgba left = Pixel(pOut, 125, 8);
    const Rgba right = Pixel(pOut, 130, 8);
    EXPECT_GT(left[0], left[2] + 40) << "red shows left of the line";
    EXPECT_GT(right[2], right[0] + 40) << "blue shows right of it";
    EXPECT_TRUE(Near(Pixel(pOut, 127, 8), {255, 255, 255, 255}, 8));
}

// As the chain's last effect, an effect draws onto the output what it would
// draw into its own image, pixel for pixel; onto the image it reads, or at
// another scale, it refuses and draws nothing.
TEST_F(WidePostEffects, AsTheLastEffectEachDrawsOntoTheOutputWhatItDrawsIntoItsOwnImage)
{
    const auto pattern = [](int x, int y)
    {
        const bool bright = x >= 120 && x < 136 && y >= 4 && y < 12;
        // A bright 16 x 8 block gives the bloom something to spread. The varied colours elsewhere
        // make any misplaced or missing pixel change the bytes compared below.
        return bright ? Rgba{250, 240, 230, 255} : Rgba{x % 200, (x * 3 + y * 7) % 256, 90, 255};
    };
    RenderTarget* pInput = MakeImage(pattern);
    PostBloom bloom;
    PostScanline scanline;
    scanline.m_Scanlines = 4.0f;
    PostVHSAberation vhs;
    PostGaussianBlur blur;
    // The blur draws at half scale, so it is expected to refuse DrawAsLast and return false.
    const struct
    {
        const char* Name;
        IPostProcessingMaterial* Effect;
        bool DrawsAsLast;
    } cases[] = {{"bloom", &bloom, true}, {"scanline", &scanline, true}, {"vhs", &vhs, true}, {"blur", &blur, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        c.Effect->Initialize(m_Context);
        c.Effect->Draw(m_Context, pInput);
        std::vector<std::uint8_t> own, output, input, before;
        ASSERT_EQ(GpuReadTexture(m_pContext, c.Effect->GetRenderTarget()->GetColorTexture(), 0, 0, own), S_OK);
        ASSERT_EQ(GpuReadTexture(m_pContext, pInput->GetColorTexture(), 0, 0, before), S_OK);
        // The output starts as all-zero bytes, so an effect that refuses must leave every byte
        // zero.
        RenderTarget* pOutput = MakeImage([](int, int) { return Rgba{0, 0, 0, 0}; });
        EXPECT_EQ(c.Effect->DrawAsLast(m_Context, pInput, pOutput), c.DrawsAsLast);
        ASSERT_EQ(GpuReadTexture(m_pContext, pOutput->GetColorTexture(), 0, 0, output), S_OK);
        if (c.DrawsAsLast)
            EXPECT_EQ(output, own);
        else
            EXPECT_EQ(output, std::vector<std::uint8_t>(output.size(), 0));
        // Passing the input as the output must be refused. The byte comparison with `before`
        // confirms nothing was drawn onto it.
        EXPECT_FALSE(c.Effect->DrawAsLast(m_Context, pInput, pInput));
        ASSERT_EQ(GpuReadTexture(m_pContext, pInput->GetColorTexture(), 0, 0, input), S_OK);
        EXPECT_EQ(input, before);
    }
}

// The bloom's bright filter draws at half size what the filter at full size
// gave once the blur's downsample had averaged it.
TEST_F(WidePostEffects, BloomBrightFilterAtHalfSizeIsTheFullSizeFilterDownsampled)
{
    // A plain pass material with no variables to load or update. It runs whatever effect file it
    // is given, here at full size.
    class FullSize final : public PostProcessingMaterial
    {
    public:
        explicit FullSize(std::wstring file) : PostProcessingMaterial(std::move(file)) {}

    protected:
        void LoadEffectVariables() override {}
        void UpdateEffectVariables(RenderTarget*) override {}
    };
    RenderTarget* pInput = MakeImage(
        [](int x, int y) {
            return Rgba{(x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * 91) % 256, 255};
        });
    // The colour is scaled by a smoothstep of luminance, from 0 at 0.6 up to 1 at 0.9. The bloom's
    // own half-size filter is expected to match this once it is downsampled.
    FullSize full(WritePassEffect("bright.fx", R"(
    float luminance = dot(c.rgb, float3(0.2126f, 0.7152f, 0.0722f));
    return float4(c.rgb * smoothstep(0.6f, 0.9f, luminance), 1.0f);)"));
    full.Initialize(m_Context);
    full.Draw(m_Context, pInput);
    PostBlur downsample;
    // These settings give the reference path a half-size target, a UV extent of 2 and an output
    // scale of 0.5, checked against the filter's half-size target.
    downsample.SetSize(Width / 2, Height / 2);
    downsample.SetUVExtent(2.0f, 2.0f);
    downsample.SetOutputScale(0.5f, 0.5f);
    downsample.Initialize(m_Context);
    downsample.Draw(m_Context, full.GetRenderTarget());

    PostBloom bloom;
    bloom.Initialize(m_Context);
    PostBloom::InternalBrightFilter* pFilter = bloom.GetBrightFilter();
    // On the 256 x 16 fixture the filter's target is 128 x 8.
    EXPECT_EQ(pFilter->GetWidth(), Width / 2);
    EXPECT_EQ(pFilter->GetHeight(), Height / 2);
    pFilter->Draw(m_Context, pInput);
    std::vector<std::uint8_t> expected, half;
    ASSERT_EQ(GpuReadTexture(m_pContext, downsample.GetRenderTarget()->GetColorTexture(), 0, 0, expected), S_OK);
    ASSERT_EQ(GpuReadTexture(m_pContext, pFilter->GetRenderTarget()->GetColorTexture(), 0, 0, half), S_OK);
    ASSERT_EQ(half.size(), expected.size());
    // `most` holds the largest byte difference found. `bright` counts non-zero colour bytes,
    // skipping every fourth (alpha) byte, so the comparison cannot pass on an all-black image.
    int most = 0, bright = 0;
    for (std::size_t i = 0; i < half.size(); ++i)
    {
        most = std::max(most, std::abs(half[i] - expected[i]));
        bright += i % 4 != 3 && expected[i] > 0 ? 1 : 0;
    }
    EXPECT_LE(most, 1) << "within the 8-bit rounding of a linear filter";
    EXPECT_GT(bright, 0) << "the pattern has bright parts";
}

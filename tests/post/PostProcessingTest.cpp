// The common post effect on real GL: its quad, its own target, the previous
// image bound to gTexture, and what it does when its file or variables are
// missing.
#include "engine/graphics/PostBlur.h"
#include "engine/graphics/PostProcessingMaterial.h"
#include "tests/post/PostTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace posttest;

namespace
{
// A pass effect that loads no variables of its own. It records how often the base class asks it to
// update them, and with which previous image.
class PassEffect final : public PostProcessingMaterial
{
public:
    explicit PassEffect(std::wstring file, int renderIndex = 0) : PostProcessingMaterial(std::move(file), renderIndex)
    {
    }
    int Updates = 0;
    RenderTarget* LastPrevious = nullptr;

protected:
    void LoadEffectVariables() override {}
    void UpdateEffectVariables(RenderTarget* pPrevious) override
    {
        ++Updates;
        LastPrevious = pPrevious;
    }
};

// Left half (x < 16 of 32) is white, right half is orange.
Rgba Stripes(int x, int y) { return x < 16 ? Rgba{255, 255, 255, 255} : Rgba{200, 100, 0, 255}; }

using PostProcessing = PostFixture;
}

TEST(PostQuad, VerticesFollowTheUVExtentAndIndicesAreFixed)
{
    const auto quad = PostProcessingMaterial::QuadVertices(2.0f, 2.0f);
    // Four vertices, each position xyz then uv: (-1,1) at uv (0,0), (1,-1) at (2,2), (-1,-1) at
    // (0,2) and (1,1) at (2,0). The uv reaches the extent given.
    const std::array<float, 20> expected = {-1, 1, 0, 0, 0, 1, -1, 0, 2, 2, -1, -1, 0, 0, 2, 1, 1, 0, 2, 0};
    EXPECT_EQ(quad, expected);
    // Two triangles, 0-1-2 and 0-3-1, over those four corners.
    const std::array<std::uint32_t, 6> indices = {0, 1, 2, 0, 3, 1};
    EXPECT_EQ(PostProcessingMaterial::QuadIndices, indices);
}

TEST(PostQuad, DeletingAnUninitialisedEffectReleasesNothing)
{
    auto* pEffect = new PostBlur();
    EXPECT_EQ(pEffect->GetRenderIndex(), 2);
    EXPECT_TRUE(pEffect->IsEnabled());
    EXPECT_EQ(pEffect->GetRenderTarget(), nullptr);
    // Destruction before Initialize must cope with the target still being null.
    delete pEffect;
}

TEST_F(PostProcessing, DrawsThePreviousImageThroughItsEffectIntoItsOwnTarget)
{
    RenderTarget* pInput = MakeImage(Stripes);
    PassEffect invert(WritePassEffect("invert.fx", "    return float4(1.0f - c.rgb, 1.0f);"));
    invert.Initialize(m_Context);
    ASSERT_TRUE(invert.CanDraw());
    RenderTarget* pOwn = invert.GetRenderTarget();
    ASSERT_NE(pOwn, nullptr);
    EXPECT_EQ(pOwn->GetDesc().Width, Width);
    EXPECT_EQ(pOwn->GetDesc().Height, Height);
    // The effect's own target carries a depth buffer, unlike the images MakeImage builds.
    EXPECT_NE(pOwn->GetDepthShaderResourceView(), nullptr);

    invert.Draw(m_Context, pInput);
    EXPECT_EQ(invert.Updates, 1);
    EXPECT_EQ(invert.LastPrevious, pInput);
    // Inversion turns white into black and orange (200,100,0) into (55,155,255). (31,15) is the
    // far corner, so the pass covers the whole target.
    EXPECT_TRUE(Near(Pixel(pOwn, 3, 5), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(pOwn, 20, 10), {55, 155, 255, 255}));
    EXPECT_TRUE(Near(Pixel(pOwn, 31, 15), {55, 155, 255, 255}));
    // A second Initialize changes nothing.
    invert.Initialize(m_Context);
    EXPECT_EQ(invert.GetRenderTarget(), pOwn);
}

TEST_F(PostProcessing, TwoEffectsInSequenceApplyInOrder)
{
    RenderTarget* pInput = MakeImage([](int, int) { return Rgba{100, 100, 100, 255}; });
    PassEffect half(WritePassEffect("half.fx", "    return float4(c.rgb * 0.5f, 1.0f);"));
    PassEffect lift(WritePassEffect("lift.fx", "    return float4(c.rgb + 0.25f, 1.0f);"));
    half.Initialize(m_Context);
    lift.Initialize(m_Context);
    // Each effect reads the previous one's target; swapping the order below gives a different
    // result.
    half.Draw(m_Context, pInput);
    lift.Draw(m_Context, half.GetRenderTarget());
    // 100/255 * 0.5 + 0.25 = 0.446 -> 114.
    EXPECT_TRUE(Near(Pixel(lift.GetRenderTarget(), 8, 8), {114, 114, 114, 255}));
    lift.Draw(m_Context, pInput);
    half.Draw(m_Context, lift.GetRenderTarget());
    // (100/255 + 0.25) * 0.5 = 0.321 -> 82.
    EXPECT_TRUE(Near(Pixel(half.GetRenderTarget(), 8, 8), {82, 82, 82, 255}));
}

TEST_F(PostProcessing, BlurCopiesTheImage)
{
    RenderTarget* pInput = MakeImage(Stripes);
    PostBlur blur;
    blur.Initialize(m_Context);
    ASSERT_TRUE(blur.CanDraw());
    blur.Draw(m_Context, pInput);
    // Both points lie at least 14 pixels from the stripe edge at x = 16.
    EXPECT_TRUE(Near(Pixel(blur.GetRenderTarget(), 2, 2), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(blur.GetRenderTarget(), 30, 14), {200, 100, 0, 255}));
}

TEST_F(PostProcessing, MissingTextureVariableWarnsAndStillDraws)
{
    LogCapture log;
    // With withTexture false the file declares no gTexture, so the base class finds none to bind.
    PassEffect constant(WritePassEffect("constant.fx", "    return float4(0.0f, 1.0f, 0.0f, 1.0f);", "", false));
    constant.Initialize(m_Context);
    EXPECT_TRUE(log.Contains(L"PostProcessingMaterial::LoadEffectVariables() > 'gTexture' variable not found!"));
    constant.Draw(m_Context, MakeImage(Stripes));
    // The constant colour is still drawn, though no previous image could be bound.
    EXPECT_TRUE(Near(Pixel(constant.GetRenderTarget(), 5, 5), {0, 255, 0, 255}));
}

TEST_F(PostProcessing, MissingEffectFileTurnsTheEffectOff)
{
    LogCapture log;
    PassEffect missing(L"Resources/Effects/Post/NoSuchEffect.fx");
    missing.Initialize(m_Context);
    // A file that fails to load disables the effect and leaves it with no target.
    EXPECT_FALSE(missing.IsEnabled());
    EXPECT_FALSE(missing.CanDraw());
    EXPECT_EQ(missing.GetRenderTarget(), nullptr);
    missing.Draw(m_Context, MakeImage(Stripes));
    // Draw on such an effect returns before updating variables.
    EXPECT_EQ(missing.Updates, 0);
}

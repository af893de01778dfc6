// The sprite renderer on real GL: sprites land on the pixels their position,
// pivot, scale and rotation say, are drawn back to front by depth, batched by
// texture, and the renderer copes with a missing effect.
#include "engine/graphics/SpriteRenderer.h"
#include "platform/gpu/GpuBuffer.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>

namespace
{
// DrawSprite takes its rotation in radians, so a quarter turn is Pi / 2, unlike the degrees given
// to TransformComponent::Rotate.
constexpr float Pi = 3.14159265358979f;

class SpriteRendererTest : public SpriteTestBase
{
protected:
    // Asserting CanDraw right after Initialize makes a missing effect show up in setup rather than
    // as empty pixels in every test.
    void SetUpOnDevice() override
    {
        SpriteRenderer::GetInstance()->Initialize(m_Gpu.pDevice);
        ASSERT_TRUE(SpriteRenderer::GetInstance()->CanDraw());
    }
    // The renderer singleton is destroyed before the base tear-down releases the content manager
    // and the fixture's textures.
    void TearDown() override
    {
        SpriteRenderer::DestroyInstance();
        SpriteTestBase::TearDown();
    }
    SpriteRenderer& Renderer() { return *SpriteRenderer::GetInstance(); }
};
}

// The matrix gives x' = 2x / Width - 1 and y' = 1 - 2y / Height. With Width 128, pixel 0 maps to
// -1, pixel 64 to 0 and pixel 128 to 1, and y = 0 lands at the top (+1).
TEST_F(SpriteRendererTest, TransformMapsPixelsToClipSpace)
{
    const XMFLOAT4X4& m = Renderer().GetTransform();
    EXPECT_FLOAT_EQ(2.0f / Width, m._11);
    EXPECT_FLOAT_EQ(-2.0f / Height, m._22);
    EXPECT_FLOAT_EQ(1.0f, m._33);
    EXPECT_FLOAT_EQ(-1.0f, m._41);
    EXPECT_FLOAT_EQ(1.0f, m._42);
    EXPECT_FLOAT_EQ(1.0f, m._44);
}

TEST_F(SpriteRendererTest, SpriteLandsWherePositionPivotScaleAndRotationSay)
{
    // A 20 x 10 texture, red on the left half, green on the right.
    struct Case
    {
        const char* name;
        XMFLOAT2 position, pivot, scale;
        float rotation;
        // Expected covered rectangle [left, right) x [top, bottom) and where red lies.
        int left, top, right, bottom;
        // The sample points lie well inside each half. For the top-left pivot at (40,30), red
        // covers x 40 to 49 and green x 50 to 59, so (45,35) and (55,35) are tested. A mirror by
        // -1 swaps them to (55,25) and (45,25). A quarter turn sends the height leftwards, so it
        // covers x 50 to 59 and y 20 to 39, with red above green.
        int redX, redY, greenX, greenY;
    };
    const Case cases[] = {
        {"top-left pivot", {40, 30}, {0, 0}, {1, 1}, 0, 40, 30, 60, 40, 45, 35, 55, 35},
        {"centre pivot", {64, 48}, {0.5f, 0.5f}, {1, 1}, 0, 54, 43, 74, 53, 58, 48, 70, 48},
        {"scaled twice", {10, 10}, {0, 0}, {2, 2}, 0, 10, 10, 50, 30, 20, 20, 40, 20},
        {"mirrored", {60, 20}, {0, 0}, {-1, 1}, 0, 40, 20, 60, 30, 55, 25, 45, 25},
        // (1, 0) turns to (0, 1): the texture's width runs down the screen.
        {"quarter turn", {60, 20}, {0, 0}, {1, 1}, Pi / 2, 50, 20, 60, 40, 55, 25, 55, 35},
    };
    TextureData* pTexture = MakeTexture(20, 10, Red, Green);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BeginFrame();
        // A white colour at depth 0.5 leaves the texels unchanged, so exact red and green can be
        // expected.
        Renderer().DrawSprite(pTexture, c.position, {1, 1, 1, 1}, c.pivot, c.scale, c.rotation, 0.5f);
        Renderer().Draw(m_Context);
        // Draw spends the queue, so each case starts from an empty one.
        EXPECT_TRUE(Renderer().GetQueue().empty());
        EXPECT_TRUE(Near(Pixel(c.redX, c.redY), 255, 0, 0));
        EXPECT_TRUE(Near(Pixel(c.greenX, c.greenY), 0, 255, 0));
        // Each edge is checked one pixel inside and one pixel outside, at the middle of the
        // opposite axis, so a one-pixel shift in any direction fails.
        const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
        EXPECT_FALSE(IsBackground(Pixel(c.left, midY)));
        EXPECT_FALSE(IsBackground(Pixel(c.right - 1, midY)));
        EXPECT_FALSE(IsBackground(Pixel(midX, c.top)));
        EXPECT_FALSE(IsBackground(Pixel(midX, c.bottom - 1)));
        EXPECT_TRUE(IsBackground(Pixel(c.left - 1, midY)));
        EXPECT_TRUE(IsBackground(Pixel(c.right, midY)));
        EXPECT_TRUE(IsBackground(Pixel(midX, c.top - 1)));
        EXPECT_TRUE(IsBackground(Pixel(midX, c.bottom)));
    }
}

// The colour multiplies the texel: white times (0,1,0) is pure green. Half-alpha red over the
// clear colour (0,0,64) gives 0.5 * 255 ≈ 128 red and 0.5 * 64 = 32 blue, checked within 2.
TEST_F(SpriteRendererTest, ColourTintsAndAlphaBlendsOverTheTarget)
{
    TextureData* pWhite = MakeSolidTexture(8, 8, White);
    BeginFrame();
    Renderer().DrawSprite(pWhite, {10, 10}, {0, 1, 0, 1});
    Renderer().DrawSprite(pWhite, {30, 10}, {1, 0, 0, 0.5f});
    Renderer().Draw(m_Context);
    EXPECT_TRUE(Near(Pixel(14, 14), 0, 255, 0));
    // Half of red over the clear colour (0, 0, 64).
    EXPECT_TRUE(Near(Pixel(34, 14), 128, 0, 32, 2));
}

// Red covers [20,36) and green [28,44). Green at depth 0.7 must be drawn before red at 0.2 in both
// queue orders, so the overlap at (32,32) stays red and (40,40) stays green.
TEST_F(SpriteRendererTest, GreaterDepthIsDrawnFirstWhateverTheQueueOrder)
{
    TextureData* pRed = MakeSolidTexture(16, 16, Red);
    TextureData* pGreen = MakeSolidTexture(16, 16, Green);
    for (bool redFirst : {true, false})
    {
        SCOPED_TRACE(redFirst ? "red queued first" : "green queued first");
        BeginFrame();
        // Red is nearer (smaller depth): it must cover green where they overlap.
        if (redFirst)
            Renderer().DrawSprite(pRed, {20, 20}, {1, 1, 1, 1}, {0, 0}, {1, 1}, 0, 0.2f);
        Renderer().DrawSprite(pGreen, {28, 28}, {1, 1, 1, 1}, {0, 0}, {1, 1}, 0, 0.7f);
        if (!redFirst)
            Renderer().DrawSprite(pRed, {20, 20}, {1, 1, 1, 1}, {0, 0}, {1, 1}, 0, 0.2f);
        Renderer().Draw(m_Context);
        EXPECT_TRUE(Near(Pixel(32, 32), 255, 0, 0));
        EXPECT_TRUE(Near(Pixel(40, 40), 0, 255, 0));
        EXPECT_TRUE(Near(Pixel(22, 22), 255, 0, 0));
    }
}

TEST_F(SpriteRendererTest, QueueIsSortedByDepthAndDrawnInTextureRuns)
{
    TextureData* pA = MakeSolidTexture(4, 4, Red);
    TextureData* pB = MakeSolidTexture(4, 4, Green);
    BeginFrame();
    Renderer().DrawSprite(pA, {0, 0}, {1, 1, 1, 1}, {0, 0}, {1, 1}, 0, 0.2f);
    Renderer().DrawSprite(pB, {0, 0}, {1, 1, 1, 1}, {0, 0}, {1, 1}, 0, 0.7f);
    Renderer().DrawSprite(pA, {0, 0}, {1, 1, 1, 1}, {0, 0}, {1, 1}, 0, 0.5f);
    // Three sprites but two textures: a texture gets an id when first queued, so A is 0 and B is
    // 1.
    ASSERT_EQ(2u, Renderer().GetTextures().size());
    EXPECT_EQ(0u, Renderer().GetQueue()[2].TextureId); // A keeps its first id
    // UpdateBuffer sorts the queue by depth, greatest first, and the depth is carried in
    // TransformData.z.
    Renderer().UpdateBuffer(m_Context);
    const auto& queue = Renderer().GetQueue();
    ASSERT_EQ(3u, queue.size());
    EXPECT_FLOAT_EQ(0.7f, queue[0].TransformData.z);
    EXPECT_FLOAT_EQ(0.5f, queue[1].TransformData.z);
    EXPECT_FLOAT_EQ(0.2f, queue[2].TransformData.z);
    Renderer().Draw(m_Context);
    // After the sort, the two A sprites are adjacent, so one run covers them. That makes B at
    // start 0 with count 1, then A at start 1 with count 2.
    const auto& batches = Renderer().GetLastBatches();
    ASSERT_EQ(2u, batches.size());
    EXPECT_EQ(1u, batches[0].TextureId); // B alone
    EXPECT_EQ(0u, batches[0].Start);
    EXPECT_EQ(1u, batches[0].Count);
    EXPECT_EQ(0u, batches[1].TextureId); // then A with two sprites
    EXPECT_EQ(1u, batches[1].Start);
    EXPECT_EQ(2u, batches[1].Count);
    // Draw empties the texture list along with the queue.
    EXPECT_TRUE(Renderer().GetTextures().empty());
}

// 520 bytes for 10 sprites and 572 for 11 means 52 bytes per sprite. The buffer is grown to the
// queue's exact size. Smaller frames, even empty ones, keep the 572-byte buffer, and none exists
// before the first draw.
TEST_F(SpriteRendererTest, VertexBufferGrowsToExactlyTheQueueAndNeverShrinks)
{
    TextureData* pTexture = MakeSolidTexture(4, 4, Red);
    // Queues sprites one pixel apart and draws them, returning the buffer's size after that frame.
    const auto frame = [&](int sprites)
    {
        for (int i = 0; i < sprites; ++i)
            Renderer().DrawSprite(pTexture, {float(i), 0});
        Renderer().Draw(m_Context);
        return Renderer().GetBufferByteWidth();
    };
    EXPECT_EQ(0u, Renderer().GetBufferByteWidth());
    EXPECT_EQ(520u, frame(10));
    EXPECT_EQ(572u, frame(11));
    EXPECT_EQ(572u, frame(3));
    EXPECT_EQ(572u, frame(0));
}

// A 64 x 48 image at scale 2 fills the 128 x 96 target, red for x below 64 and green above. The
// identical second call does not upload its vertex again, while moving the position to (1,0) does.
TEST_F(SpriteRendererTest, DrawImmediateCopiesAViewAndWritesItsVertexOnlyWhenItChanges)
{
    // A half-size image drawn back at scale 2, as the post-processing chain does.
    TextureData* pHalf = MakeTexture(Width / 2, Height / 2, Red, Green);
    BeginFrame();
    Renderer().DrawImmediate(m_Context, pHalf->GetShaderResourceView(), {0, 0}, {1, 1, 1, 1}, {0, 0}, {2, 2}, 0);
    Renderer().DrawImmediate(m_Context, pHalf->GetShaderResourceView(), {0, 0}, {1, 1, 1, 1}, {0, 0}, {2, 2}, 0);
    EXPECT_EQ(1u, Renderer().GetImmediateUploadCount());
    EXPECT_TRUE(Near(Pixel(1, 1), 255, 0, 0));
    // (60,95) and (68,0) sit 4 pixels either side of the red and green boundary at the target's
    // bottom and top rows.
    EXPECT_TRUE(Near(Pixel(Width / 2 - 4, Height - 1), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(Width / 2 + 4, 0), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(Width - 1, Height - 1), 0, 255, 0));
    Renderer().DrawImmediate(m_Context, pHalf->GetShaderResourceView(), {1, 0}, {1, 1, 1, 1}, {0, 0}, {2, 2}, 0);
    EXPECT_EQ(2u, Renderer().GetImmediateUploadCount());
    // A target without a colour view hands over null: nothing happens.
    Renderer().DrawImmediate(m_Context, nullptr, {0, 0}, {1, 1, 1, 1}, {0, 0}, {1, 1}, 0);
    EXPECT_EQ(2u, Renderer().GetImmediateUploadCount());
}

// No BeginFrame and no device in the context: Draw still empties the queue and the texture list.
// The null texture is dropped at DrawSprite, so only one sprite is queued.
TEST_F(SpriteRendererTest, WithoutAContextTheQueueIsStillSpent)
{
    TextureData* pTexture = MakeSolidTexture(4, 4, Red);
    Renderer().DrawSprite(pTexture, {0, 0});
    Renderer().DrawSprite(nullptr, {0, 0}); // ignored
    EXPECT_EQ(1u, Renderer().GetQueue().size());
    Renderer().Draw(SceneContext{});
    EXPECT_TRUE(Renderer().GetQueue().empty());
    EXPECT_TRUE(Renderer().GetTextures().empty());
}

// Changing to an empty temporary folder means the effect is not found during Initialize, so
// CanDraw is false. After that, DrawSprite, Draw and DrawImmediate leave no queue and never create
// a vertex buffer.
TEST(SpriteRendererNoEffect, MissingEffectDrawsNothingAndSpendsTheQueue)
{
    GpuTestDevice gpu;
    ASSERT_TRUE(gpu) << gpu.Failure();
    LogCapture log;
    // From a folder without Resources the effect cannot be found.
    const auto saved = std::filesystem::current_path();
    const TempFolder empty;
    std::filesystem::current_path(empty.Path());
    ContentManager::Initialize(gpu.pDevice);
    SpriteRenderer* pRenderer = SpriteRenderer::GetInstance();
    pRenderer->Initialize(gpu.pDevice);
    // The effect is looked up during Initialize, so the working folder can be put back straight
    // after that call.
    std::filesystem::current_path(saved);
    EXPECT_FALSE(pRenderer->CanDraw());
    EXPECT_FALSE(log.Boxes().empty()); // the content manager's "File not found"

    // The texture has no initial data, because with no effect none of its pixels are ever drawn.
    GpuTexture2DDesc desc;
    desc.Width = desc.Height = 4;
    desc.Format = GpuFormat::R8G8B8A8_UNORM;
    desc.BindFlags = GPU_BIND_SHADER_RESOURCE;
    GpuTexture2D* pTexture = nullptr;
    GpuShaderResourceView* pView = nullptr;
    ASSERT_EQ(S_OK, gpu.pDevice->CreateTexture2D(&desc, nullptr, &pTexture));
    ASSERT_EQ(S_OK, gpu.pDevice->CreateShaderResourceView(pTexture, nullptr, &pView));
    {
        // The block ends the texture wrapper's life before the renderer is destroyed and the
        // content manager released.
        TextureData texture(pTexture, pView);
        SceneContext context;
        context.pDevice = gpu.pDevice;
        context.pDeviceContext = gpu.pContext;
        pRenderer->DrawSprite(&texture, {1, 1});
        pRenderer->Draw(context);
        pRenderer->DrawImmediate(context, pView, {0, 0}, {1, 1, 1, 1}, {0, 0}, {1, 1}, 0);
        EXPECT_TRUE(pRenderer->GetQueue().empty());
        EXPECT_EQ(0u, pRenderer->GetBufferByteWidth());
    }
    SpriteRenderer::DestroyInstance();
    ContentManager::Release();
}

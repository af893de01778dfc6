// Sprite components loaded from texture files: layers decide what is on top,
// the depth mapping clamps, and the screen corners follow the transform.
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "tests/content/DdsBytes.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace
{
// Writes a DDS header and then width * height copies of one 32-bit texel into the program's
// temporary folder, and returns the full path as a wide string. For example, 16 x 16 gives 256
// texels. Writing under the same name replaces the earlier file.
std::wstring WriteSolidDds(const char* name, std::uint32_t width, std::uint32_t height, std::uint32_t rgba)
{
    DdsHeader header;
    header.Width = width;
    header.Height = height;
    ByteWriter w = header.Write();
    for (std::uint32_t i = 0; i < width * height; ++i)
        w.U32(rgba);
    TempFolder::OfProgram().Write(name, w.Bytes());
    return (TempFolder::OfProgram().Path() / name).wstring();
}

class SpriteComponentTest : public SpriteTestBase
{
protected:
    void SetUpOnDevice() override { SpriteRenderer::GetInstance()->Initialize(m_Gpu.pDevice); }
    // Objects are cleared before the renderer singleton is destroyed and before the base tear-down
    // releases the content manager, so each sprite component is destroyed while both still exist.
    void TearDown() override
    {
        m_Objects.clear();
        SpriteRenderer::DestroyInstance();
        SpriteTestBase::TearDown();
    }

    // The layer is set before initialisation, and one update runs after post-initialisation, so
    // the world transform is current before corners are read or a frame is drawn. The fixture
    // keeps the object, so the returned pointer stays valid until TearDown.
    SpriteComponent* AddSprite(const std::wstring& texture, XMFLOAT3 position, float layer, XMFLOAT2 pivot = {0, 0})
    {
        auto pObject = std::make_unique<GameObject>();
        auto* pSprite = new SpriteComponent(texture, pivot);
        pSprite->SetLayer(layer);
        pObject->AddComponent(pSprite);
        pObject->GetTransform()->Translate(position);
        pObject->RootInitialize(m_Context);
        pObject->RootPostInitialize(m_Context);
        pObject->RootUpdate(m_Context);
        m_Objects.push_back(std::move(pObject));
        return pSprite;
    }

    // Each object's RootDraw queues its sprite, and the single renderer Draw afterwards puts the
    // whole queue on the freshly cleared target.
    void DrawAll()
    {
        BeginFrame();
        for (auto& pObject : m_Objects)
            pObject->RootDraw(m_Context);
        SpriteRenderer::GetInstance()->Draw(m_Context);
    }

    std::vector<std::unique_ptr<GameObject>> m_Objects;
};

// Corners are compared in the order GetScreenCorners fills them, each within a thousandth of a
// pixel, and a failure names the corner's index.
void ExpectCorners(const SpriteComponent& sprite, const XMFLOAT2 (&expected)[4])
{
    XMFLOAT2 corners[4];
    sprite.GetScreenCorners(corners);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(expected[i].x, corners[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(expected[i].y, corners[i].y, 1e-3f) << "corner " << i;
    }
}
}

// Green is added first but has the higher layer. Red at layer -5 maps to depth 0.50025 and green
// to 0, so green wins where red [20,36) and green [28,44) overlap at (32,32). (22,22) is red only,
// and (50,20) is neither.
TEST_F(SpriteComponentTest, HigherLayerIsOnTopWhateverTheObjectOrder)
{
    const std::wstring red = WriteSolidDds("tarnwick_sprite_red.dds", 16, 16, Red);
    const std::wstring green = WriteSolidDds("tarnwick_sprite_green.dds", 16, 16, Green);
    LogCapture log;
    AddSprite(green, {28, 28, 0}, 20000); // above the highest layer: depth 0
    AddSprite(red, {20, 20, 0}, -5);
    DrawAll();
    EXPECT_TRUE(Near(Pixel(32, 32), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(22, 22), 255, 0, 0));
    EXPECT_TRUE(IsBackground(Pixel(50, 20)));
    EXPECT_TRUE(log.Boxes().empty());
}

// A 16 x 16 sprite at the origin must cover exactly pixels 0 to 15 on both axes. A half-pixel
// shift would leave (16,16) covered or (0,0) uncovered.
TEST_F(SpriteComponentTest, PivotAtTheOriginPutsTheTopLeftTexelAtTheTopLeftPixel)
{
    const std::wstring red = WriteSolidDds("tarnwick_sprite_red.dds", 16, 16, Red);
    AddSprite(red, {0, 0, 0}, 0);
    DrawAll();
    EXPECT_TRUE(Near(Pixel(0, 0), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(15, 15), 255, 0, 0));
    EXPECT_TRUE(IsBackground(Pixel(16, 16)));
}

TEST_F(SpriteComponentTest, LayerMapsToAClampedDepth)
{
    // All cases fit depth = 0.5 - layer / 20000, clamped to [0, 0.9999]. For example, 5000 gives
    // 0.25, and -10000 would give 1 but stays at 0.9999.
    const struct
    {
        float layer, depth;
    } cases[] = {{10001, 0}, {10000, 0}, {0, 0.5f}, {5000, 0.25f}, {-10000, 0.9999f}, {-10001, 0.9999f}};
    // Reading the depth needs no object, texture or draw, only the layer.
    SpriteComponent sprite;
    for (const auto& c : cases)
    {
        sprite.SetLayer(c.layer);
        EXPECT_FLOAT_EQ(c.depth, sprite.GetDepth()) << "layer " << c.layer;
    }
}

// A 100 x 50 texture with a centre pivot at (400, 300) spans 350 to 450 and 275 to 325. The
// corners come back as top-left, bottom-left, bottom-right, top-right. The position's z of 5 plays
// no part in them.
TEST_F(SpriteComponentTest, ScreenCornersFollowPositionPivotScaleAndRotation)
{
    const std::wstring texture = WriteSolidDds("tarnwick_sprite_100x50.dds", 100, 50, White);
    SpriteComponent* pSprite = AddSprite(texture, {400, 300, 5}, 0, {0.5f, 0.5f});
    ASSERT_NE(nullptr, pSprite->GetTexture());
    ExpectCorners(*pSprite, {{350, 275}, {350, 325}, {450, 325}, {450, 275}});

    // A quarter turn about z: (x, y) becomes (-y, x) about the position.
    TransformComponent* pTransform = pSprite->GetGameObject()->GetTransform();
    pTransform->Rotate(0, 0, 90);
    pTransform->Scale(2, 1, 1);
    // The world transform must be refreshed before the corners change. Scale 2 on x makes the
    // half-extents 100 x 25, and the corner (-100, -25) turns to (25, -100), giving (425, 200).
    pSprite->GetGameObject()->RootUpdate(m_Context);
    ExpectCorners(*pSprite, {{425, 200}, {375, 200}, {375, 400}, {425, 400}});
}

// Both a missing file and an empty path leave the texture null. Drawing leaves the pixel at the
// position as background, and all four corners fall on the position (30, 40).
TEST_F(SpriteComponentTest, WithoutATextureNothingIsQueuedAndTheCornersCollapse)
{
    LogCapture log;
    SpriteComponent* pMissing = AddSprite(L"Resources/Textures/NoSuchSprite.png", {30, 40, 0}, 0);
    SpriteComponent* pEmpty = AddSprite(L"", {0, 0, 0}, 0);
    EXPECT_EQ(nullptr, pMissing->GetTexture());
    EXPECT_EQ(nullptr, pEmpty->GetTexture());
    EXPECT_FALSE(log.Boxes().empty()); // the loaders say why
    DrawAll();
    EXPECT_TRUE(IsBackground(Pixel(31, 41)));
    XMFLOAT2 corners[4];
    pMissing->GetScreenCorners(corners);
    for (const XMFLOAT2& corner : corners)
    {
        EXPECT_FLOAT_EQ(30.0f, corner.x);
        EXPECT_FLOAT_EQ(40.0f, corner.y);
    }
}

// A scene's draw: sprites and texts queued by its objects are drawn by the
// scene after all objects have drawn, texts over sprites.
#include "engine/app/GameScene.h"
#include "engine/content/SpriteFont.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TextComponent.h"
#include "engine/graphics/TextRenderer.h"
#include "engine/physics/PhysxManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundManager.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
class EmptyScene final : public GameScene
{
public:
    EmptyScene() : GameScene(L"Screen") {}
    void Initialize() override {}
    void Update() override {}
    void Draw() override {}
};

class SceneDrawTest : public SpriteTestBase
{
protected:
    void SetUpOnDevice() override
    {
        PhysxManager::GetInstance()->Init();
        SpriteRenderer::GetInstance()->Initialize(m_Gpu.pDevice);
        TextRenderer::GetInstance()->Initialize(m_Gpu.pDevice);
    }
    void TearDown() override
    {
        TextRenderer::DestroyInstance();
        SpriteRenderer::DestroyInstance();
        PhysxManager::DestroyInstance();
        SoundManager::DestroyInstance(); // the scene's update made it
        SpriteTestBase::TearDown();
    }
};

GameObject* At(BaseComponent* pComponent, float x, float y)
{
    auto* pObject = new GameObject();
    pObject->AddComponent(pComponent);
    pObject->GetTransform()->Translate(x, y, 0.0f);
    return pObject;
}
}

TEST_F(SceneDrawTest, TextsAreDrawnOverSpritesAfterTheObjects)
{
    LogCapture log;
    {
        EmptyScene scene;
        scene.RootInitialize(m_Gpu.pDevice, m_Gpu.pContext);
        TextureData* pWhite = MakeSolidTexture(40, 40, White);
        ASSERT_NE(nullptr, pWhite);
        // Loaded through the content manager like any sprite: a real file.
        auto* pText = new TextComponent(L"Resources/Fonts/DejaVuSans_24.fnt", L"I", {1, 0, 0, 1}, {0, 0});
        scene.AddChild(At(pText, 20, 10));
        auto* pSprite = new SpriteComponent(L"Resources/Fonts/DejaVuSans_24_0.png", {0, 0});
        scene.AddChild(At(pSprite, 0, 0));
        ASSERT_NE(nullptr, pSprite->GetTexture());
        ASSERT_NE(nullptr, pText->GetFont());
        scene.RootUpdate();
        BeginFrame();
        // A white backdrop queued by hand, under everything (greatest depth).
        SpriteRenderer::GetInstance()->DrawSprite(pWhite, {0, 0}, {1, 1, 1, 1}, {0, 0}, {3, 3}, 0, 0.9999f);
        scene.RootDraw();
        EXPECT_TRUE(SpriteRenderer::GetInstance()->GetQueue().empty());
        EXPECT_TRUE(TextRenderer::GetInstance()->GetFonts().empty());
        // The 'I' is a solid red stem somewhere in its box.
        const XMFLOAT2 origin = pText->GetTextPosition();
        const FontMetric& metric = pText->GetFont()->GetMetric(L'I');
        int red = 0;
        for (int y = 0; y < metric.Height; ++y)
            for (int x = 0; x < metric.AdvanceX; ++x)
            {
                const auto p = Pixel(static_cast<std::uint32_t>(origin.x) + x + metric.OffsetX,
                                     static_cast<std::uint32_t>(origin.y) + y + metric.OffsetY);
                red += p[0] > 200 && p[1] < 150 && p[2] < 150 ? 1 : 0;
            }
        EXPECT_GT(red, metric.Height);
        // Far from the text the backdrop shows (the page sprite is clear there).
        EXPECT_TRUE(Near(Pixel(Width - 2, Height - 2), 255, 255, 255));
    }
    EXPECT_TRUE(log.Boxes().empty());
}

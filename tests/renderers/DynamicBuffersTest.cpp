// The renderers that rewrite a dynamic vertex buffer every frame, drawn for
// two frames with a read-back in between, under the GPU layer's overwrite
// check: no frame may change vertices that the previous frame's draws read
// (on a GPU those draws may still be pending; the software rasteriser here
// reads vertices when the draw is issued, so pixels alone cannot show it).
#include "engine/content/SpriteFont.h"
#include "engine/core/GameTimer.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TextRenderer.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "tests/support/TestCamera.h"

#include <functional>
#include <string>

namespace
{
std::int64_t g_Ticks = 0;
std::int64_t Ticks() { return g_Ticks; }

class DynamicBuffersTest : public SpriteTestBase
{
protected:
    void SetUpOnDevice() override
    {
        SpriteRenderer::GetInstance()->Initialize(m_Gpu.pDevice);
        TextRenderer::GetInstance()->Initialize(m_Gpu.pDevice);
        DebugRenderer::SetEnabled(true);
        DebugRenderer::Initialize(m_Gpu.pDevice);
        m_Timer = std::make_unique<GameTimer>(&Ticks, 16);
        m_Timer->Reset();
        m_Timer->Start();
        m_Context.pGameTime = m_Timer.get();
        m_pCamera = std::make_unique<TestCamera>(m_Context);
    }
    void TearDown() override
    {
        if (m_Gpu.pContext)
            m_Gpu.pContext->SetOverwriteCheck(false);
        m_pEmitterObject.reset();
        m_pCamera.reset();
        DebugRenderer::Release();
        TextRenderer::DestroyInstance();
        SpriteRenderer::DestroyInstance();
        SpriteTestBase::TearDown();
    }

    // The frame's clock steps 1/16 s before each frame.
    void Tick()
    {
        g_Ticks += 1;
        m_Timer->Update();
    }

    std::unique_ptr<GameTimer> m_Timer;
    std::unique_ptr<TestCamera> m_pCamera;
    std::unique_ptr<GameObject> m_pEmitterObject;
};
}

TEST_F(DynamicBuffersTest, NoFrameOverwritesVerticesThePreviousFrameDrew)
{
    TextureData* pRed = MakeSolidTexture(8, 8, Red);
    ASSERT_NE(pRed, nullptr);
    SpriteFont* pFont = ContentManager::Load<SpriteFont>(L"Resources/Fonts/DejaVuSans_24.fnt");
    ASSERT_NE(pFont, nullptr);
    m_pEmitterObject = std::make_unique<GameObject>();
    auto* pEmitter = new ParticleEmitterComponent();
    pEmitter->SetParticleCount(8);
    pEmitter->SetStartParticles(8);
    pEmitter->SetAssetFile(L"Resources/Textures/Chair_Dark.dds");
    pEmitter->GetSettings().MaxVelocity[1] = 4.0f;
    m_pEmitterObject->AddComponent(pEmitter);
    m_pEmitterObject->RootInitialize(m_Context);

    // Each draws frame 0 or 1 with vertices that differ between the frames.
    struct Case
    {
        const char* name;
        std::function<void(int)> draw;
    };
    const std::vector<Case> cases = {
        {"sprites",
         [&](int frame)
         {
             SpriteRenderer::GetInstance()->DrawSprite(pRed, {10.0f + 50.0f * frame, 20.0f});
             SpriteRenderer::GetInstance()->DrawSprite(pRed, {30.0f, 60.0f + 10.0f * frame});
             SpriteRenderer::GetInstance()->Draw(m_Context);
         }},
        {"immediate sprite",
         [&](int frame)
         {
             SpriteRenderer::GetInstance()->DrawImmediate(m_Context, pRed->GetShaderResourceView(),
                                                          {10.0f + 50.0f * frame, 20.0f}, {1, 1, 1, 1}, {0, 0}, {1, 1},
                                                          0.0f);
         }},
        {"text",
         [&](int frame)
         {
             TextRenderer::GetInstance()->DrawText(pFont, frame == 0 ? L"first" : L"second",
                                                   {4.0f, 4.0f + 30.0f * frame});
             TextRenderer::GetInstance()->Draw(m_Context);
         }},
        {"debug lines",
         [&](int frame)
         {
             DebugRenderer::DrawLine({-5, 0, 0}, {1, 0, 0, 1}, {5, static_cast<float>(frame), 0}, {1, 0, 0, 1});
             DebugRenderer::Draw(m_Context);
         }},
        {"particles",
         [&](int)
         {
             m_pEmitterObject->RootUpdate(m_Context);
             m_pEmitterObject->RootPostDraw(m_Context);
         }},
    };
    for (const Case& c : cases)
    {
        m_Gpu.pContext->SetOverwriteCheck(true);
        for (int frame = 0; frame < 2; ++frame)
        {
            Tick();
            BeginFrame();
            c.draw(frame);
            // The read-back waits for the frame, as a fence would.
            Pixel(0, 0);
        }
        EXPECT_EQ(m_Gpu.pContext->GetOverwriteCount(), 0u) << c.name;
    }

    // The second frame's pixels: the sprite moved, and only its new place is red.
    Tick();
    BeginFrame();
    SpriteRenderer::GetInstance()->DrawSprite(pRed, {10.0f, 20.0f});
    SpriteRenderer::GetInstance()->Draw(m_Context);
    EXPECT_TRUE(Near(Pixel(14, 24), 255, 0, 0));
    BeginFrame();
    SpriteRenderer::GetInstance()->DrawSprite(pRed, {60.0f, 20.0f});
    SpriteRenderer::GetInstance()->Draw(m_Context);
    EXPECT_TRUE(Near(Pixel(64, 24), 255, 0, 0));
    EXPECT_TRUE(IsBackground(Pixel(14, 24)));
}

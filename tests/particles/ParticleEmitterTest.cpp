// The emitter on the real GPU layer, stepped with exact frame times: bursts,
// the re-emission rate, dying out without re-emission, the particles on the
// screen, and the bad-data cases (no pool, no texture, no effect).
#include "engine/content/ContentManager.h"
#include "engine/core/GameRandom.h"
#include "engine/core/GameTimer.h"
#include "engine/graphics/Particle.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "tests/content/DdsBytes.h"
#include "tests/support/GpuTestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCamera.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
constexpr std::uint32_t Size = 64;
// 1/16 s per frame, exact in binary.
constexpr std::int64_t TicksPerFrame = 100;
// Fake clock read by the timer through Ticks; it is reset in SetUp and advanced only by Frame, so
// simulated time moves only in whole frames.
std::int64_t g_Ticks = 0;
std::int64_t Ticks() { return g_Ticks; }

std::wstring WriteWhiteTexture(const TempFolder& folder)
{
    DdsHeader header;
    ByteWriter w = header.Write();
    for (int i = 0; i < 16; ++i)
        w.U32(0xffffffffu);
    folder.Write("white.dds", w.Bytes());
    return (folder.Path() / "white.dds").wstring();
}

class ParticleEmitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Gpu) << m_Gpu.Failure();
        m_pTarget = std::make_unique<GpuTestTarget>(m_Gpu.pDevice, Size, Size, true);
        ContentManager::Initialize(m_Gpu.pDevice);
        m_Texture = WriteWhiteTexture(m_Folder);
        g_Ticks = 0;
        // With 1600 ticks to the second, each 100-tick step in Frame is exactly 1/16 s, so the
        // particle counts the tests expect do not depend on wall-clock time.
        m_Timer = std::make_unique<GameTimer>(&Ticks, 16 * TicksPerFrame);
        m_Timer->Reset();
        m_Timer->Start();
        m_Context.pGameTime = m_Timer.get();
        m_Context.pDevice = m_Gpu.pDevice;
        m_Context.pDeviceContext = m_Gpu.pContext;
        m_pCamera = std::make_unique<TestCamera>(m_Context);
        // A fixed seed makes the random energies, sizes and positions repeat on every run.
        GameRandom::Seed(2024);
    }
    void TearDown() override
    {
        // The emitter object is deleted while the camera and ContentManager still exist; the steps
        // below release in reverse of SetUp.
        delete m_pEmitterObject;
        m_pCamera.reset();
        ContentManager::Release();
        m_pTarget.reset();
    }

    ParticleEmitterComponent* MakeEmitter(int count, std::uint32_t start, bool textured = true)
    {
        // Any earlier object is deleted first, so one test may build several emitters in turn. The
        // pool is not made here but by Attach.
        delete m_pEmitterObject;
        m_pEmitterObject = new GameObject();
        auto* pEmitter = new ParticleEmitterComponent();
        pEmitter->SetParticleCount(count);
        pEmitter->SetStartParticles(start);
        if (textured)
            pEmitter->SetAssetFile(m_Texture);
        m_pEmitterObject->AddComponent(pEmitter);
        return pEmitter;
    }
    // RootInitialize builds the pool and the vertex buffer; the tests check GetParticles().size()
    // only after this call.
    void Attach() { m_pEmitterObject->RootInitialize(m_Context); }

    // One frame: the timer steps 1/16 s, the emitter updates and draws.
    void Frame()
    {
        // The clock moves before Update, so the timer sees exactly one frame of elapsed time. The
        // emitter then updates before it draws.
        g_Ticks += TicksPerFrame;
        m_Timer->Update();
        m_pEmitterObject->RootUpdate(m_Context);
        const float black[4] = {0, 0, 0, 1};
        // The target, viewport and clears are set again on every frame, so the read-back shows
        // only this frame's particles.
        m_Gpu.pContext->OMSetRenderTargets(1, &m_pTarget->pView, m_pTarget->pDepthView);
        GpuViewport viewport;
        viewport.Width = static_cast<float>(Size);
        viewport.Height = static_cast<float>(Size);
        m_Gpu.pContext->RSSetViewports(1, &viewport);
        m_Gpu.pContext->ClearRenderTargetView(m_pTarget->pView, black);
        m_Gpu.pContext->ClearDepthStencilView(m_pTarget->pDepthView, GPU_CLEAR_DEPTH, 1.0f, 0);
        m_pEmitterObject->RootPostDraw(m_Context);
    }

    // Pixels off the black clear colour; only red ones when anyColour is off.
    int LitPixels(bool anyColour = true)
    {
        std::vector<std::uint8_t> pixels;
        // The read-back is 4 bytes per pixel with red first. For example, (200, 5, 3) counts as
        // lit and red, while (30, 30, 30) is lit but not red.
        EXPECT_EQ(GpuReadTexture(m_Gpu.pContext, m_pTarget->pTexture, 0, 0, pixels), S_OK);
        int count = 0;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        {
            const bool lit = pixels[i] > 20 || pixels[i + 1] > 20 || pixels[i + 2] > 20;
            const bool red = pixels[i] > 20 && pixels[i + 1] < 8 && pixels[i + 2] < 8;
            if (anyColour ? lit : red)
                ++count;
        }
        return count;
    }

    // Members are destroyed in reverse order, so the device outlives the target and the camera.
    // m_pEmitterObject is a raw pointer owned through MakeEmitter and TearDown.
    GpuTestDevice m_Gpu;
    std::unique_ptr<GpuTestTarget> m_pTarget;
    std::unique_ptr<GameTimer> m_Timer;
    SceneContext m_Context;
    TempFolder m_Folder;
    std::wstring m_Texture;
    std::unique_ptr<TestCamera> m_pCamera;
    GameObject* m_pEmitterObject = nullptr;
};
}

TEST_F(ParticleEmitterTest, IntervalSpreadsTheAverageLifeOverThePool)
{
    ParticleEmitterComponent* pEmitter = MakeEmitter(10, 0);
    // With the default energies of 1 s and 2 s, the average life is 1.5 s; spread over 10
    // particles, that gives 1.5 / 10 = 0.15 s.
    EXPECT_FLOAT_EQ(pEmitter->GetEmissionInterval(), 0.15f);
}

TEST_F(ParticleEmitterTest, BurstIsCappedByThePoolSize)
{
    // Five start particles are asked for, but the pool holds 3, so the burst stops at 3.
    ParticleEmitterComponent* pEmitter = MakeEmitter(3, 5);
    pEmitter->SetDontReactivate(true);
    Attach();
    ASSERT_EQ(pEmitter->GetParticles().size(), 3u);
    Frame();
    EXPECT_EQ(pEmitter->GetActiveParticles(), 3);
}

// A pool of 8 dead particles of exactly 1 s: one birth every 0.125 s, that is
// every second frame, never two in one frame; after a second the first die.
TEST_F(ParticleEmitterTest, DeadPoolRefillsAtTheIntervalRate)
{
    ParticleEmitterComponent* pEmitter = MakeEmitter(8, 0);
    pEmitter->GetSettings().MinEnergy = pEmitter->GetSettings().MaxEnergy = 1.0f;
    Attach();
    // A 1 s life over 8 particles gives 1 / 8 = 0.125 s, which is two frames of 1/16 s.
    EXPECT_FLOAT_EQ(pEmitter->GetEmissionInterval(), 0.125f);
    std::vector<int> active;
    for (int frame = 1; frame <= 16; ++frame)
    {
        Frame();
        active.push_back(pEmitter->GetActiveParticles());
    }
    // Frame 1 has only 1/16 s, under the interval, so nothing is born yet; the first birth comes
    // at frame 2. Frame 16 is t = 1 s, when the pool is full.
    const std::vector<int> expected = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8};
    EXPECT_EQ(active, expected);
}

// Particles are on the screen, and with re-emission off they age and die.
TEST_F(ParticleEmitterTest, ParticlesAppearAgeAndDieWithoutReemission)
{
    ParticleEmitterComponent* pEmitter = MakeEmitter(20, 20);
    ParticleSettings& settings = pEmitter->GetSettings();
    settings.MinEmitterRange = 0.0f;
    settings.MaxEmitterRange = 2.0f;
    // The colour runs from pure red at birth to black at death. A particle past half its life
    // keeps red as the strongest channel, which is what LitPixels(false) tests.
    settings.MinSize = settings.MaxSize = 2.0f;
    settings.StartColor[0] = 1.0f;
    settings.StartColor[1] = settings.StartColor[2] = 0.0f;
    settings.EndColor[0] = settings.EndColor[1] = settings.EndColor[2] = 0.0f;
    pEmitter->SetDontReactivate(true);
    Attach();

    Frame();
    EXPECT_EQ(pEmitter->GetActiveParticles(), 20);
    EXPECT_GT(LitPixels(), 20) << "the burst is drawn around the centre";
    EXPECT_EQ(LitPixels(false), LitPixels()) << "tinted red: the start colour at more than half of life";

    // Energies are at most 2 s: 33 frames of 1/16 s outlive every particle.
    int previous = pEmitter->GetActiveParticles();
    for (int frame = 0; frame < 33; ++frame)
    {
        Frame();
        EXPECT_LE(pEmitter->GetActiveParticles(), previous) << "nothing is re-emitted";
        previous = pEmitter->GetActiveParticles();
    }
    EXPECT_EQ(pEmitter->GetActiveParticles(), 0);
    EXPECT_EQ(LitPixels(), 0);
}

TEST_F(ParticleEmitterTest, MovingTheObjectMovesOnlyNewEmissions)
{
    ParticleEmitterComponent* pEmitter = MakeEmitter(2, 1);
    // A 4 s life keeps the first particle alive through the 40 frames (2.5 s) that follow. A range
    // of zero puts each birth at the object's origin.
    pEmitter->GetSettings().MinEnergy = pEmitter->GetSettings().MaxEnergy = 4.0f;
    pEmitter->GetSettings().MinEmitterRange = pEmitter->GetSettings().MaxEmitterRange = 0.0f;
    Attach();
    Frame();
    const XMFLOAT3 born = pEmitter->GetParticles()[0]->GetVertexInfo().Position;
    EXPECT_NEAR(born.x, 0.0f, 1e-5f);
    m_pEmitterObject->GetTransform()->Translate(5.0f, 0.0f, 0.0f);
    for (int frame = 0; frame < 40; ++frame)
        Frame();
    EXPECT_NEAR(pEmitter->GetParticles()[0]->GetVertexInfo().Position.x, 0.0f, 1e-5f);
    ASSERT_TRUE(pEmitter->GetParticles()[1]->IsActive());
    // The second particle is born after the move, at x = 5, while the first stays at x = 0.
    // Positions are taken at birth, not made to follow the object.
    EXPECT_NEAR(pEmitter->GetParticles()[1]->GetVertexInfo().Position.x, 5.0f, 1e-5f);
}

// The default count of 0 with a texture: the 0-byte buffer is refused and
// reported, and the emitter neither crashes nor draws.
TEST_F(ParticleEmitterTest, EmptyPoolReportsTheBufferAndDrawsNothing)
{
    for (int count : {0, -5})
    {
        // SCOPED_TRACE tags any failure with the count. A new LogCapture in each loop makes Boxes
        // hold only this pass's message.
        SCOPED_TRACE(count);
        LogCapture log;
        ParticleEmitterComponent* pEmitter = MakeEmitter(count, 4);
        Attach();
        EXPECT_TRUE(pEmitter->GetParticles().empty());
        EXPECT_EQ(pEmitter->GetVertexBuffer(), nullptr);
        ASSERT_EQ(log.Boxes().size(), 1u);
        EXPECT_NE(log.Boxes()[0].find(L"ParticleEmitterComponent::CreateVertexBuffer > Vertexbuffer creation failed!"),
                  std::wstring::npos);
        // Two frames run the update and draw paths with no vertex buffer and no particles.
        Frame();
        Frame();
        EXPECT_EQ(pEmitter->GetActiveParticles(), 0);
        EXPECT_EQ(LitPixels(), 0);
    }
}

// A count edited after the pool was made (the inspector's drag) must not
// let the next Initialize shrink the buffer under the pool.
TEST_F(ParticleEmitterTest, BufferFollowsThePoolNotAnEditedCount)
{
    ParticleEmitterComponent* pEmitter = MakeEmitter(12, 12);
    Attach();
    pEmitter->SetParticleCount(2);
    // Running Initialize again after the count drops to 2 still gives a 12-particle buffer. With
    // 36 bytes per vertex, that is 432 bytes, and the full burst of 12 then runs.
    pEmitter->Initialize(m_Context);
    GpuBufferDesc desc;
    pEmitter->GetVertexBuffer()->GetDesc(&desc);
    EXPECT_EQ(desc.ByteWidth, 12u * 36u);
    Frame();
    EXPECT_EQ(pEmitter->GetActiveParticles(), 12);
}

TEST_F(ParticleEmitterTest, WithoutATextureNothingSimulates)
{
    ParticleEmitterComponent* pEmitter = MakeEmitter(10, 10, false);
    Attach();
    Frame();
    EXPECT_EQ(pEmitter->GetActiveParticles(), 0);
    // The pool exists but stays inactive, which is why index 0 can be read.
    EXPECT_FALSE(pEmitter->GetParticles()[0]->IsActive());

    // The missing file is only checked for not simulating or drawing; the log just collects
    // whatever is reported.
    LogCapture log;
    pEmitter = MakeEmitter(10, 10, false);
    pEmitter->SetAssetFile(L"Resources/Textures/Missing.dds");
    Attach();
    Frame();
    EXPECT_EQ(pEmitter->GetActiveParticles(), 0);
    EXPECT_EQ(LitPixels(), 0);
}

// Run where the effect is missing: the emitter simulates but draws nothing.
TEST_F(ParticleEmitterTest, MissingEffectSimulatesButDrawsNothing)
{
    ContentManager::Release();
    const std::filesystem::path home = std::filesystem::current_path();
    const TempFolder empty;
    // With the working folder empty, ContentManager cannot find the effect during Attach. The
    // scoped LogCapture takes the messages that come from that.
    std::filesystem::current_path(empty.Path());
    ContentManager::Initialize(m_Gpu.pDevice);
    ParticleEmitterComponent* pEmitter = MakeEmitter(5, 5);
    {
        LogCapture log;
        Attach();
    }
    // The working folder is set back before the temp folder is destroyed at the end of the test,
    // so the process never sits in a removed directory.
    std::filesystem::current_path(home);
    Frame();
    EXPECT_EQ(pEmitter->GetActiveParticles(), 5);
    EXPECT_EQ(LitPixels(), 0);
}

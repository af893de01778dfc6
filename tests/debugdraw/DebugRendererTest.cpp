// The debug renderer on the real GPU layer: the fixed grid and queued lines
// land on the pixels the camera predicts, only while the switch is on; the
// buffer grows once for a larger frame; a missing effect draws nothing.
#include "engine/content/ContentManager.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "tests/support/GpuTestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCamera.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// Side in pixels of the square target, so a frame left entirely at the black clear colour is Size
// * Size = 4096 matching pixels.
constexpr std::uint32_t Size = 64;

// ConvertPxColor turns a packed 32-bit physics colour into RGBA floats. The expectations are not a
// plain byte split: 0x88880000 gives red 0.545098 (139/255) rather than 0x88/255, and 0xFF00FF00
// gives green at 0.501961 (128/255). The last two rows fall to opaque black.
TEST(DebugRendererColors, PackedPhysicsColoursConvert)
{
    struct Row
    {
        std::uint32_t packed;
        XMFLOAT4 expected;
    };
    const Row rows[] = {
        {0xFFFF0000u, {1, 0, 0, 1}},         {0xFF00FF00u, {0, 0.501961f, 0, 1}},
        {0xFF0000FFu, {0, 0, 1, 1}},         {0xFFFFFF00u, {1, 1, 0, 1}},
        {0xFFFF00FFu, {1, 0, 1, 1}},         {0xFF00FFFFu, {0, 1, 1, 1}},
        {0xFFFFFFFFu, {1, 1, 1, 1}},         {0xFF808080u, {0.501961f, 0.501961f, 0.501961f, 1}},
        {0x88880000u, {0.545098f, 0, 0, 1}}, {0x88008800u, {0, 0.392157f, 0, 1}},
        {0x88000088u, {0, 0, 0.545098f, 1}}, {0xFF000000u, {0, 0, 0, 1}},
        {0x12345678u, {0, 0, 0, 1}},         {0x00FF0000u, {0, 0, 0, 1}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.packed);
        const XMFLOAT4 c = DebugRenderer::ConvertPxColor(row.packed);
        EXPECT_FLOAT_EQ(c.x, row.expected.x);
        EXPECT_FLOAT_EQ(c.y, row.expected.y);
        EXPECT_FLOAT_EQ(c.z, row.expected.z);
        // Alpha is checked against 1 on every row, including the packed values whose top byte is
        // 0x12 or 0x00.
        EXPECT_FLOAT_EQ(c.w, 1.0f);
    }
}

// Each test gets a GPU device, a Size x Size colour and depth target, a fresh content manager and
// debug renderer, and a camera looking straight down; TearDown releases them again.
class DebugRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before any GPU call when no device could be made; the streamed text gives
        // the reason.
        ASSERT_TRUE(m_Gpu) << m_Gpu.Failure();
        m_pTarget = std::make_unique<GpuTestTarget>(m_Gpu.pDevice, Size, Size, true);
        ContentManager::Initialize(m_Gpu.pDevice);
        // The switch is set before Initialize, so every test starts with drawing on whatever an
        // earlier test left.
        DebugRenderer::SetEnabled(true);
        DebugRenderer::Initialize(m_Gpu.pDevice);
        m_Context.pDevice = m_Gpu.pDevice;
        m_Context.pDeviceContext = m_Gpu.pContext;
        // Straight down onto the origin from above, so the grid fills the view.
        m_pCamera =
            std::make_unique<TestCamera>(m_Context, XMFLOAT3{0.5f, 10.0f, 0.5f}, XMFLOAT3{90.0f, 0.0f, 0.0f}, 24.0f);
    }
    void TearDown() override
    {
        m_pCamera.reset();
        DebugRenderer::Release();
        // The grid test turns drawing off; switching it back on here keeps that state from
        // reaching the next test.
        DebugRenderer::SetEnabled(true);
        ContentManager::Release();
        m_pTarget.reset();
    }

    // Clears to black and draws one frame of the debug renderer.
    void DrawFrame()
    {
        const float black[4] = {0, 0, 0, 1};
        // Binds the test target, its depth view and a full-size viewport before clearing, so Draw
        // renders into the texture that CountPixels reads back.
        m_Gpu.pContext->OMSetRenderTargets(1, &m_pTarget->pView, m_pTarget->pDepthView);
        GpuViewport viewport;
        viewport.Width = static_cast<float>(Size);
        viewport.Height = static_cast<float>(Size);
        m_Gpu.pContext->RSSetViewports(1, &viewport);
        m_Gpu.pContext->ClearRenderTargetView(m_pTarget->pView, black);
        m_Gpu.pContext->ClearDepthStencilView(m_pTarget->pDepthView, GPU_CLEAR_DEPTH, 1.0f, 0);
        DebugRenderer::Draw(m_Context);
    }

    // Pixels whose colour is close to the given one.
    int CountPixels(int r, int g, int b)
    {
        std::vector<std::uint8_t> pixels;
        // The texture comes back as 4 bytes a pixel, and only the first three are compared.
        EXPECT_EQ(GpuReadTexture(m_Gpu.pContext, m_pTarget->pTexture, 0, 0, pixels), S_OK);
        int count = 0;
        // Each channel must lie within 7 of the target, so (211, 211, 211) also matches a pixel of
        // (205, 215, 211).
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
            if (std::abs(pixels[i] - r) < 8 && std::abs(pixels[i + 1] - g) < 8 && std::abs(pixels[i + 2] - b) < 8)
                ++count;
        return count;
    }

    GpuTestDevice m_Gpu;
    std::unique_ptr<GpuTestTarget> m_pTarget;
    SceneContext m_Context;
    std::unique_ptr<TestCamera> m_pCamera;
};
}

TEST_F(DebugRendererTest, GridAndQueuedLinesDrawOnlyWhileEnabled)
{
    // 86 is the fixed part of the vertex data, already there after Initialize and before any frame
    // is drawn.
    ASSERT_EQ(DebugRenderer::GetFixedVertexCount(), 86u);
    DrawFrame();
    EXPECT_EQ(DebugRenderer::GetLastDrawnVertexCount(), 86u) << "no queued line: exactly the grid and axes";
    EXPECT_GT(CountPixels(211, 211, 211), 200) << "light-grey grid lines";
    EXPECT_GT(CountPixels(139, 0, 0), 3) << "the dark-red x axis";

    // A yellow line outside the grid (x 10.5, where no grid line runs).
    DebugRenderer::DrawLine(XMFLOAT3(10.5f, 0, -8), XMFLOAT4(1, 1, 0, 1), XMFLOAT3(10.5f, 0, 8), XMFLOAT4(1, 1, 0, 1));
    EXPECT_EQ(DebugRenderer::GetQueuedVertexCount(), 2u);
    DrawFrame();
    // 86 fixed plus the 2 queued ends of the line gives 88 drawn.
    EXPECT_EQ(DebugRenderer::GetLastDrawnVertexCount(), 88u);
    EXPECT_EQ(DebugRenderer::GetQueuedVertexCount(), 0u) << "lines live for one frame";
    EXPECT_GT(CountPixels(255, 255, 0), 20);
    DrawFrame();
    EXPECT_EQ(CountPixels(255, 255, 0), 0) << "the queued line is gone the next frame";

    // With the switch off, DrawLine queues nothing and Draw draws nothing at all, so all 4096
    // pixels keep the black clear.
    DebugRenderer::SetEnabled(false);
    DebugRenderer::DrawLine(XMFLOAT3(10.5f, 0, -8), XMFLOAT4(1, 1, 0, 1), XMFLOAT3(10.5f, 0, 8), XMFLOAT4(1, 1, 0, 1));
    EXPECT_EQ(DebugRenderer::GetQueuedVertexCount(), 0u) << "nothing is queued while disabled";
    DrawFrame();
    EXPECT_EQ(DebugRenderer::GetLastDrawnVertexCount(), 0u);
    EXPECT_EQ(CountPixels(0, 0, 0), int(Size * Size)) << "not even the grid is drawn";
}

TEST_F(DebugRendererTest, BufferGrowsOnceForALargerFrame)
{
    LogCapture log;
    const std::wstring message = L"DebugRenderer::Draw() > Increasing Vertexbuffer Size!";
    // Queues vertices / 2 cyan lines of two ends each, so queue(120) adds 120 vertices.
    auto queue = [](int vertices)
    {
        for (int i = 0; i < vertices / 2; ++i)
            DebugRenderer::DrawLine(XMFLOAT3(10.5f, 0, -8), XMFLOAT4(0, 1, 1, 1), XMFLOAT3(10.5f, 0, 8),
                                    XMFLOAT4(0, 1, 1, 1));
    };
    auto messages = [&]
    {
        int count = 0;
        for (const std::wstring& line : log.Lines())
            count += line.find(message) != std::wstring::npos;
        return count;
    };
    GpuBufferDesc desc;
    DebugRenderer::GetVertexBuffer()->GetDesc(&desc);
    // The buffer starts with room for 186 vertices of 28 bytes: 86 fixed plus 100 queued, as 206 =
    // 86 + 120 after growth, with GetBufferSize() at 120, shows.
    EXPECT_EQ(desc.ByteWidth, 186u * 28u);
    queue(100);
    // 100 queued vertices fit exactly, so the buffer is not grown and nothing is logged.
    DrawFrame();
    EXPECT_EQ(messages(), 0);
    queue(120);
    DrawFrame();
    // 120 queued exceed the room for 100, so Draw logs once and grows the queued part to exactly
    // 120.
    EXPECT_EQ(messages(), 1);
    EXPECT_EQ(DebugRenderer::GetBufferSize(), 120u);
    DebugRenderer::GetVertexBuffer()->GetDesc(&desc);
    EXPECT_EQ(desc.ByteWidth, 206u * 28u);
    EXPECT_EQ(DebugRenderer::GetLastDrawnVertexCount(), 206u);
    // The grid was copied into the new buffer again.
    EXPECT_GT(CountPixels(211, 211, 211), 200);
    EXPECT_GT(CountPixels(0, 255, 255), 20);
    // A second 120 and then 60 both fit the grown buffer, so the message count stays at one and
    // the size does not shrink.
    queue(120);
    DrawFrame();
    queue(60);
    DrawFrame();
    EXPECT_EQ(messages(), 1) << "frames of 120 or fewer keep the buffer";
    EXPECT_EQ(DebugRenderer::GetBufferSize(), 120u);
}

// Run from a folder without the effect: no layout, no buffer, no crash, and
// the queue still empties every frame.
TEST_F(DebugRendererTest, MissingEffectDrawsNothing)
{
    // Releases what SetUp made, so both can be made again with an empty working folder, where the
    // effect's relative path finds no file.
    DebugRenderer::Release();
    ContentManager::Release();
    const std::filesystem::path home = std::filesystem::current_path();
    const TempFolder empty;
    std::filesystem::current_path(empty.Path());
    {
        LogCapture log;
        ContentManager::Initialize(m_Gpu.pDevice);
        DebugRenderer::Initialize(m_Gpu.pDevice);
        // The folder is restored right after loading, so only Initialize sees the empty one.
        std::filesystem::current_path(home);
        // The fixed vertex count is the same without the effect, but no vertex buffer is created.
        EXPECT_EQ(DebugRenderer::GetFixedVertexCount(), 86u);
        EXPECT_EQ(DebugRenderer::GetVertexBuffer(), nullptr);
        DebugRenderer::DrawLine(XMFLOAT3(0, 0, 0), XMFLOAT4(1, 1, 0, 1), XMFLOAT3(1, 0, 0), XMFLOAT4(1, 1, 0, 1));
        DrawFrame();
        // The queued line is still dropped even though nothing could be drawn.
        EXPECT_EQ(DebugRenderer::GetQueuedVertexCount(), 0u);
        EXPECT_EQ(DebugRenderer::GetLastDrawnVertexCount(), 0u);
        EXPECT_EQ(CountPixels(0, 0, 0), int(Size * Size));
    }
    std::filesystem::current_path(home);
}

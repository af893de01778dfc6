/*
 * Checks a swap chain made on a window of its own. Each test's SetUp makes the device, a window, a
 * factory and then, through Open, a swap chain whose buffer is filled with a two-colour picture.
 * ExpectPicture reads the buffer back through GpuReadPixel at column 5. ExpectWindowPicture
 * presents and then reads the window's pixels with GL at the same rows. Open may be called again
 * to replace the swap chain, and it releases the old buffer and chain first. TearDown releases the
 * buffer, the swap chain and the factory, then destroys the window, in the reverse of the order
 * they were made.
 */
#include "platform/gpu/GpuFactory.h"
#include "platform/gpu/GpuSwapChain.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/GpuTestDevice.h"

#include <functional>
#include <vector>

namespace
{
constexpr std::uint32_t Width = 64;
constexpr std::uint32_t Height = 48;
constexpr std::array<int, 4> Top{200, 30, 10, 255};
// The alpha of 128 differs from Top's 255, so buffer read-backs also check that alpha is kept;
// window reads compare only three channels.
constexpr std::array<int, 4> Bottom{20, 90, 240, 128};

// A swap chain on a window of its own whose buffer holds a picture that
// shows which way up it is: the upper half one colour, the lower another.
class GpuSwapChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before the window is made; m_Hwnd stays null, which
        // TearDown checks.
        ASSERT_TRUE(m_Gpu) << m_Gpu.Failure();
        WindowCreateDesc window;
        window.Title = L"Swap chain";
        window.Width = Width;
        window.Height = Height;
        window.Procedure = &DefWindowProcW;
        m_Hwnd = Window::Create(window);
        ASSERT_NE(m_Hwnd, nullptr);
        ASSERT_EQ(GpuCreateFactory(&m_pFactory), S_OK);
        Open();
    }
    // A new swap chain on the window, its buffer filled.
    void Open()
    {
        // Releasing the previous buffer and chain lets Open run again on the same window. The
        // buffer is released before the chain it came from.
        GpuSafeRelease(m_pBuffer);
        GpuSafeRelease(m_pSwapChain);
        GpuSwapChainDesc desc;
        desc.BufferDesc.Width = Width;
        desc.BufferDesc.Height = Height;
        desc.BufferDesc.Format = GpuFormat::R8G8B8A8_UNORM;
        desc.SampleDesc = {1, 0};
        // Shader input as well as output is needed for the shader resource views made on the
        // buffer in the second test.
        desc.BufferUsage = GPU_USAGE_RENDER_TARGET_OUTPUT | GPU_USAGE_SHADER_INPUT;
        desc.OutputWindow = m_Hwnd;
        ASSERT_EQ(m_pFactory->CreateSwapChain(m_Gpu.pDevice, &desc, &m_pSwapChain), S_OK);
        ASSERT_EQ(m_pSwapChain->GetBuffer(0, &m_pBuffer), S_OK);
        Fill(m_pBuffer);
    }
    void TearDown() override
    {
        GpuSafeRelease(m_pBuffer);
        GpuSafeRelease(m_pSwapChain);
        GpuSafeRelease(m_pFactory);
        if (m_Hwnd)
            Window::Destroy(m_Hwnd);
    }

    void Fill(GpuTexture2D* pTexture)
    {
        // 64 × 48 × 4 = 12288 bytes, with rows packed with no padding.
        std::vector<std::uint8_t> pixels(Width * Height * 4);
        for (std::uint32_t y = 0; y < Height; ++y)
            for (std::uint32_t x = 0; x < Width; ++x)
                for (int c = 0; c < 4; ++c)
                    pixels[(y * Width + x) * 4 + c] = static_cast<std::uint8_t>((y < Height / 2 ? Top : Bottom)[c]);
        // The row pitch is 64 × 4 = 256 bytes. The depth pitch is 0 because the texture is
        // two-dimensional.
        m_Gpu.pContext->UpdateSubresource(pTexture, 0, nullptr, pixels.data(), Width * 4, 0);
    }
    std::array<int, 4> Pixel(GpuTexture2D* pTexture, std::uint32_t y)
    {
        std::uint8_t rgba[4] = {};
        EXPECT_EQ(GpuReadPixel(m_Gpu.pContext, pTexture, 5, y, rgba), S_OK);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    void ExpectPicture(GpuTexture2D* pTexture, const char* what)
    {
        // Row 0 and row 47 sit on either side of the colour boundary, so a picture turned upside
        // down would swap them.
        EXPECT_EQ(Pixel(pTexture, 0), Top) << what;
        EXPECT_EQ(Pixel(pTexture, Height - 1), Bottom) << what;
    }
    // The window's pixels (no alpha) at a row counted from its top.
    std::array<int, 3> WindowPixel(std::uint32_t y)
    {
        std::uint8_t rgba[4] = {};
        // Binding 0 reads from the default framebuffer rather than from any framebuffer object
        // left bound.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // GL counts rows from the bottom, so the row is flipped: y = 0 reads GL row 47, and y = 47
        // reads GL row 0.
        glReadPixels(5, static_cast<GLint>(Height - 1 - y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    void ExpectWindowPicture(const char* what)
    {
        // Present must come first so that the window holds the buffer's picture when it is read.
        ASSERT_EQ(m_pSwapChain->Present(0, 0), S_OK);
        EXPECT_EQ(WindowPixel(0), (std::array<int, 3>{Top[0], Top[1], Top[2]})) << what;
        EXPECT_EQ(WindowPixel(Height - 1), (std::array<int, 3>{Bottom[0], Bottom[1], Bottom[2]})) << what;
    }
    GpuTexture2D* Texture(GpuFormat format)
    {
        const GpuTexture2DDesc desc =
            GpuTestTextureDesc(Width, Height, format, GPU_BIND_RENDER_TARGET | GPU_BIND_SHADER_RESOURCE);
        GpuTexture2D* pTexture = nullptr;
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(m_Gpu.pDevice->CreateTexture2D(&desc, nullptr, &pTexture), S_OK);
        return pTexture;
    }

    GpuTestDevice m_Gpu;
    HWND m_Hwnd = nullptr;
    GpuFactory* m_pFactory = nullptr;
    GpuSwapChain* m_pSwapChain = nullptr;
    GpuTexture2D* m_pBuffer = nullptr;
};

// The window shows the buffer the right way up, and reading the buffer back
// gives its own bytes in RGBA order, whatever layout the buffer is kept in.
TEST_F(GpuSwapChainTest, PresentShowsTheBufferUprightAndReadBackIsRgba)
{
    ExpectPicture(m_pBuffer, "buffer");
    // Presenting twice checks that a second Present still shows the picture upright. The buffer is
    // then read again to check that presenting left its bytes as they were.
    ExpectWindowPicture("first present");
    ExpectWindowPicture("second present");
    ExpectPicture(m_pBuffer, "buffer after presenting");
}

// Copies and views of another format need the buffer's storage as any
// texture's: each, on a new swap chain, keeps the buffer's picture, the
// bytes copied are the RGBA bytes, and Present still shows it upright
// afterwards.
TEST_F(GpuSwapChainTest, CopiesAndViewsKeepThePictureAndPresentStillShowsIt)
{
    struct Use
    {
        const char* Name;
        std::function<void()> Run;
    };
    // Each use runs on a fresh swap chain after one Present, and it is followed by a buffer read
    // and a further Present.
    const std::vector<Use> uses = {
        {"view of the same format",
         [&]
         {
             GpuShaderResourceView* pView = nullptr;
             EXPECT_EQ(m_Gpu.pDevice->CreateShaderResourceView(m_pBuffer, nullptr, &pView), S_OK);
             GpuSafeRelease(pView);
         }},
        {"copy out",
         [&]
         {
             GpuTexture2D* pCopy = Texture(GpuFormat::R8G8B8A8_UNORM);
             m_Gpu.pContext->CopyResource(pCopy, m_pBuffer);
             ExpectPicture(pCopy, "copy of the buffer");
             GpuSafeRelease(pCopy);
         }},
        {"copy in",
         [&]
         {
             GpuTexture2D* pSource = Texture(GpuFormat::R8G8B8A8_UNORM);
             Fill(pSource);
             const float black[4] = {0, 0, 0, 1};
             GpuRenderTargetView* pTarget = nullptr;
             // An ASSERT here returns only from the lambda, so the loop goes on to the next use.
             ASSERT_EQ(m_Gpu.pDevice->CreateRenderTargetView(m_pBuffer, nullptr, &pTarget), S_OK);
             // Clearing to black first means the buffer shows the picture afterwards only if the
             // copy really wrote it.
             m_Gpu.pContext->ClearRenderTargetView(pTarget, black);
             m_Gpu.pContext->CopyResource(m_pBuffer, pSource);
             GpuSafeRelease(pTarget);
             GpuSafeRelease(pSource);
         }},
        {"view of another format",
         [&]
         {
             GpuShaderResourceViewDesc desc;
             // An sRGB view of the UNORM buffer, a format different from the buffer's own.
             desc.Format = GpuFormat::R8G8B8A8_UNORM_SRGB;
             desc.ViewDimension = GpuViewDimension::Texture2D;
             desc.MipLevels = 1;
             GpuShaderResourceView* pView = nullptr;
             EXPECT_EQ(m_Gpu.pDevice->CreateShaderResourceView(m_pBuffer, &desc, &pView), S_OK);
             GpuSafeRelease(pView);
         }},
    };
    for (const Use& use : uses)
    {
        // Open replaces the swap chain, so each use starts on one that no earlier use has touched.
        Open();
        ExpectWindowPicture(use.Name);
        use.Run();
        ExpectPicture(m_pBuffer, use.Name);
        ExpectWindowPicture(use.Name);
    }
}
}

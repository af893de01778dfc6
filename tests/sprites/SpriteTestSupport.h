#pragma once
// A device drawing into a colour + depth target of Width x Height, the
// application settings sized to match, and solid or two-tone textures made
// straight on the device.
#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "engine/core/AppSettings.h"
#include "engine/scene/SceneContext.h"
#include "tests/support/GpuTestDevice.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class SpriteTestBase : public ::testing::Test
{
protected:
    static constexpr std::uint32_t Width = 128;
    static constexpr std::uint32_t Height = 96;
    static constexpr float Clear[4] = {0.0f, 0.0f, 0.25f, 1.0f};

    // What a derived fixture makes on the device goes in SetUpOnDevice:
    // after a failed device check it never runs (a derived TearDown still
    // does, and must expect no device).
    void SetUp() override
    {
        ASSERT_TRUE(m_Gpu) << m_Gpu.Failure();
        AppSettings::Width = static_cast<int>(Width);
        AppSettings::Height = static_cast<int>(Height);
        m_pTarget = std::make_unique<GpuTestTarget>(m_Gpu.pDevice, Width, Height, true);
        ContentManager::Initialize(m_Gpu.pDevice);
        m_Context.pDevice = m_Gpu.pDevice;
        m_Context.pDeviceContext = m_Gpu.pContext;
        SetUpOnDevice();
    }
    virtual void SetUpOnDevice() {}

    void TearDown() override
    {
        ContentManager::Release();
        m_Textures.clear();
        m_pTarget.reset();
        AppSettings::Width = m_SavedWidth;
        AppSettings::Height = m_SavedHeight;
    }

    void BeginFrame()
    {
        GpuDeviceContext* pContext = m_Gpu.pContext;
        pContext->OMSetRenderTargets(1, &m_pTarget->pView, m_pTarget->pDepthView);
        GpuViewport viewport;
        viewport.Width = static_cast<float>(Width);
        viewport.Height = static_cast<float>(Height);
        viewport.MaxDepth = 1.0f;
        pContext->RSSetViewports(1, &viewport);
        pContext->ClearRenderTargetView(m_pTarget->pView, Clear);
        pContext->ClearDepthStencilView(m_pTarget->pDepthView, GPU_CLEAR_DEPTH, 1.0f, 0);
    }

    std::array<int, 4> Pixel(std::uint32_t x, std::uint32_t y) { return m_pTarget->Pixel(m_Gpu.pContext, x, y); }

    // RGBA8 texels, row 0 at the top; the left half one colour, the right half another.
    TextureData* MakeTexture(std::uint32_t width, std::uint32_t height, std::uint32_t leftRgba, std::uint32_t rightRgba)
    {
        std::vector<std::uint32_t> texels(width * height);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                texels[y * width + x] = x < width / 2 ? leftRgba : rightRgba;
        GpuTexture2DDesc desc;
        desc.Width = width;
        desc.Height = height;
        desc.Format = GpuFormat::R8G8B8A8_UNORM;
        desc.BindFlags = GPU_BIND_SHADER_RESOURCE;
        GpuSubresourceData data;
        data.pSysMem = texels.data();
        data.SysMemPitch = width * 4;
        GpuTexture2D* pTexture = nullptr;
        GpuShaderResourceView* pView = nullptr;
        EXPECT_EQ(m_Gpu.pDevice->CreateTexture2D(&desc, &data, &pTexture), S_OK);
        EXPECT_EQ(m_Gpu.pDevice->CreateShaderResourceView(pTexture, nullptr, &pView), S_OK);
        m_Textures.push_back(std::make_unique<TextureData>(pTexture, pView));
        return m_Textures.back().get();
    }
    TextureData* MakeSolidTexture(std::uint32_t width, std::uint32_t height, std::uint32_t rgba)
    {
        return MakeTexture(width, height, rgba, rgba);
    }

    static constexpr std::uint32_t Red = 0xff0000ffu; // bytes r, g, b, a
    static constexpr std::uint32_t Green = 0xff00ff00u;
    static constexpr std::uint32_t White = 0xffffffffu;

    static bool IsBackground(const std::array<int, 4>& p) { return p[0] == 0 && p[1] == 0 && p[2] == 64; }
    static bool Near(const std::array<int, 4>& p, int r, int g, int b, int tolerance = 3)
    {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }

    GpuTestDevice m_Gpu;
    std::unique_ptr<GpuTestTarget> m_pTarget;
    SceneContext m_Context;

private:
    std::vector<std::unique_ptr<TextureData>> m_Textures;
    // Taken with the fixture, so a TearDown after a failed SetUp restores them too.
    int m_SavedWidth = AppSettings::Width;
    int m_SavedHeight = AppSettings::Height;
};

/*
 * Builds a headless GPU device whose viewport and AppSettings size are set to a small 32 by 16
 * picture, so post effects that size their targets from the settings match it. SetUp saves the
 * global settings and starts the content manager. TearDown frees the images, stops the content
 * manager, restores the settings and releases the device. Tests build inputs with MakeImage, write
 * throwaway effect files, and read results one pixel at a time, compared with Near.
 */
#pragma once
// A headless device with a small "window": post effects size their targets
// from the settings, and the bound viewport covers that size.
#include "engine/content/ContentManager.h"
#include "engine/core/AppSettings.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/scene/SceneContext.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/gpu/GpuShaderResourceView.h"
#include "platform/gpu/GpuTexture2D.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace posttest
{
using Rgba = std::array<int, 4>;

class PostFixture : public ::testing::Test
{
protected:
    // A derived fixture may pick another size in its constructor.
    int Width = 32;
    int Height = 16;

    void SetUp() override
    {
        ASSERT_EQ(GpuCreateDevice(nullptr, &m_pDevice, nullptr, &m_pContext), S_OK);
        // AppSettings is global; saving it lets TearDown put back what other tests expect.
        m_SavedWidth = AppSettings::Width;
        m_SavedHeight = AppSettings::Height;
        AppSettings::Width = Width;
        AppSettings::Height = Height;
        ContentManager::Initialize(m_pDevice);
        m_Context.pDevice = m_pDevice;
        m_Context.pDeviceContext = m_pContext;
        GpuViewport viewport;
        viewport.Width = static_cast<float>(Width);
        viewport.Height = static_cast<float>(Height);
        viewport.MaxDepth = 1.0f;
        // Covers exactly Width by Height from the origin, so a full-screen pass fills the whole
        // target.
        m_pContext->RSSetViewports(1, &viewport);
    }

    void TearDown() override
    {
        for (RenderTarget* pTarget : m_Images)
        {
            pTarget->CleanUp();
            delete pTarget;
        }
        m_Images.clear();
        ContentManager::Release();
        AppSettings::Width = m_SavedWidth;
        AppSettings::Height = m_SavedHeight;
        // Context before device, the reverse of their creation.
        GpuSafeRelease(m_pContext);
        GpuSafeRelease(m_pDevice);
    }

    // A target holding the image pixel(x, y) gives, RGBA8.
    RenderTarget* MakeImage(const std::function<Rgba(int, int)>& pixel) { return MakeImage(pixel, Width, Height); }
    RenderTarget* MakeImage(const std::function<Rgba(int, int)>& pixel, int width, int height)
    {
        // Row-major RGBA: a 32 by 16 image is 2048 bytes, 128 per row, which is the SysMemPitch
        // below.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width * height * 4));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const Rgba p = pixel(x, y);
                for (int c = 0; c < 4; ++c)
                    bytes[static_cast<std::size_t>((y * width + x) * 4 + c)] = static_cast<std::uint8_t>(p[c]);
            }
        GpuTexture2DDesc desc;
        desc.Width = static_cast<std::uint32_t>(width);
        desc.Height = static_cast<std::uint32_t>(height);
        desc.Format = GpuFormat::R8G8B8A8_UNORM;
        desc.BindFlags = GPU_BIND_RENDER_TARGET | GPU_BIND_SHADER_RESOURCE;
        GpuSubresourceData data;
        data.pSysMem = bytes.data();
        data.SysMemPitch = static_cast<std::uint32_t>(width * 4);
        GpuTexture2D* pTexture = nullptr;
        // EXPECT rather than ASSERT, because ASSERT can only return from a void function; a
        // failure is noted and the target is still returned.
        EXPECT_EQ(m_pDevice->CreateTexture2D(&desc, &data, &pTexture), S_OK);
        auto* pTarget = new RenderTarget(m_pDevice);
        RenderTargetDesc targetDesc;
        targetDesc.Width = width;
        targetDesc.Height = height;
        targetDesc.EnableDepthBuffer = false;
        targetDesc.EnableColorSRV = true;
        // The texture holding the pixels becomes the target's colour buffer, with a colour SRV so
        // effects can sample it and no depth buffer.
        targetDesc.ColorBuffer = pTexture;
        EXPECT_EQ(pTarget->Create(targetDesc), S_OK);
        // Only this function's reference is dropped; the target itself is tracked in m_Images and
        // freed in TearDown.
        GpuSafeRelease(pTexture);
        m_Images.push_back(pTarget);
        return pTarget;
    }

    Rgba Pixel(const RenderTarget* pTarget, int x, int y) const
    {
        std::uint8_t rgba[4] = {};
        // Reads the one RGBA8 texel at (x, y) from the target's colour texture.
        EXPECT_EQ(GpuReadPixel(m_pContext, pTarget->GetColorTexture(), static_cast<std::uint32_t>(x),
                               static_cast<std::uint32_t>(y), rgba),
                  S_OK);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // An .fx of a full-screen pass whose pixel shader body is given (c is the
    // sampled gTexture colour); extra declarations go before it.
    // Written to the fixture's own folder; a failed write fails the test.
    std::wstring WritePassEffect(const std::string& fileName, const std::string& body,
                                 const std::string& declarations = "", bool withTexture = true)
    {
        std::ostringstream out;
        // Without the texture, c is opaque black instead of a sample. The vertex shader passes
        // positions through unchanged, as the quad is already in clip space. Point sampling with
        // clamp gives each output pixel exactly one texel of a same-sized input, which the
        // exact-colour checks rely on.
        out << (withTexture ? "Texture2D gTexture;\n" : "") << declarations << R"(
SamplerState samPoint { Filter = MIN_MAG_MIP_POINT; AddressU = Clamp; AddressV = Clamp; };
RasterizerState NoCulling { CullMode = NONE; };
DepthStencilState NoDepth { DepthEnable = FALSE; DepthWriteMask = ZERO; };
struct VS_INPUT { float3 Position : POSITION; float2 TexCoord : TEXCOORD0; };
struct PS_INPUT { float4 Position : SV_POSITION; float2 TexCoord : TEXCOORD1; };
PS_INPUT VS(VS_INPUT input)
{
    PS_INPUT output;
    output.Position = float4(input.Position, 1.0f);
    output.TexCoord = input.TexCoord;
    return output;
}
float4 PS(PS_INPUT input) : SV_Target
{
)"
            << (withTexture ? "    float4 c = gTexture.Sample(samPoint, input.TexCoord);\n"
                            : "    float4 c = float4(0, 0, 0, 1);\n")
            << body << R"(
}
technique11 T0
{
    pass P0
    {
        SetRasterizerState(NoCulling);
        SetDepthStencilState(NoDepth, 0);
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}
)";
        m_Folder.Write(fileName, out.str());
        // The full path, in the form the effect constructor takes.
        return (m_Folder.Path() / fileName).wstring();
    }

    TempFolder m_Folder;
    GpuDevice* m_pDevice = nullptr;
    GpuDeviceContext* m_pContext = nullptr;
    SceneContext m_Context;
    std::vector<RenderTarget*> m_Images;
    // Defaults only; SetUp overwrites them with the real settings.
    int m_SavedWidth = 1280;
    int m_SavedHeight = 720;
};

// Channel values within one step of 8-bit rounding.
inline bool Near(const Rgba& a, const Rgba& b, int tolerance = 2)
{
    // Every channel, alpha included, must lie within tolerance either way: {114,114,114,255}
    // matches {116,113,114,255} but not {117,114,114,255}.
    for (int c = 0; c < 4; ++c)
        if (a[c] - b[c] > tolerance || b[c] - a[c] > tolerance)
            return false;
    return true;
}
}

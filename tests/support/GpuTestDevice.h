#pragma once
// A ready device and immediate context: on the GL back end, on the device's
// own hidden window (run under Xvfb, or with SDL_VIDEODRIVER=offscreen); on
// the null back end, anywhere. Plus small helpers to make colour/depth
// targets and GLSL programs.
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/window/Window.h"
#include "tests/support/GlslProgram.h"

#include <array>
#include <cstdio>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <string>

struct GpuTestDevice
{
    GpuDevice* pDevice = nullptr;
    GpuDeviceContext* pContext = nullptr;
    HRESULT Result = E_FAIL;

    explicit GpuTestDevice(GpuDriverType driverType = GpuDriverType::Hardware)
    {
        Result = GpuCreateDevice(nullptr, driverType, &pDevice, nullptr, &pContext);
    }
    ~GpuTestDevice()
    {
        GpuSafeRelease(pContext);
        GpuSafeRelease(pDevice);
    }
    GpuTestDevice(const GpuTestDevice&) = delete;
    GpuTestDevice& operator=(const GpuTestDevice&) = delete;
    explicit operator bool() const { return SUCCEEDED(Result); }
    // A buffer of the device, filled from data when there is any; a dynamic
    // one is writable by the CPU.
    GpuBuffer* Buffer(const void* data, std::uint32_t bytes, std::uint32_t bind, GpuUsage usage = GpuUsage::Immutable)
    {
        GpuBufferDesc desc;
        desc.ByteWidth = bytes;
        desc.BindFlags = bind;
        desc.Usage = usage;
        desc.CPUAccessFlags = usage == GpuUsage::Dynamic ? GPU_CPU_ACCESS_WRITE : 0;
        GpuSubresourceData init{data, 0, 0};
        GpuBuffer* pBuffer = nullptr;
        EXPECT_EQ(pDevice->CreateBuffer(&desc, data ? &init : nullptr, &pBuffer), S_OK);
        return pBuffer;
    }
    // For a failed check: the result and the platform's reason (no display,
    // no GL 4.5 context), so a run without a display says why.
    std::string Failure() const
    {
        char code[32];
        std::snprintf(code, sizeof code, "no GPU device (0x%08x)", static_cast<unsigned>(Result));
        const std::string& reason = VideoFailureReason();
        return reason.empty() ? code : code + (": " + reason);
    }
};

// A texture description of one mip level: size, format, binding and flags.
inline GpuTexture2DDesc GpuTestTextureDesc(std::uint32_t w, std::uint32_t h, GpuFormat format, std::uint32_t bind,
                                           std::uint32_t misc = 0)
{
    GpuTexture2DDesc desc;
    desc.Width = w;
    desc.Height = h;
    desc.Format = format;
    desc.BindFlags = bind;
    desc.MiscFlags = misc;
    return desc;
}

// A colour texture (RGBA8, render target + shader resource) with its view.
struct GpuTestTarget
{
    GpuTexture2D* pTexture = nullptr;
    GpuRenderTargetView* pView = nullptr;
    GpuTexture2D* pDepthTexture = nullptr;
    GpuDepthStencilView* pDepthView = nullptr;

    GpuTestTarget(GpuDevice* pDevice, std::uint32_t width, std::uint32_t height, bool withDepth = false)
    {
        GpuTexture2DDesc desc;
        desc.Width = width;
        desc.Height = height;
        desc.Format = GpuFormat::R8G8B8A8_UNORM;
        desc.BindFlags = GPU_BIND_RENDER_TARGET | GPU_BIND_SHADER_RESOURCE;
        EXPECT_EQ(pDevice->CreateTexture2D(&desc, nullptr, &pTexture), S_OK);
        EXPECT_EQ(pDevice->CreateRenderTargetView(pTexture, nullptr, &pView), S_OK);
        if (withDepth)
        {
            desc.Format = GpuFormat::R32_TYPELESS;
            desc.BindFlags = GPU_BIND_DEPTH_STENCIL | GPU_BIND_SHADER_RESOURCE;
            EXPECT_EQ(pDevice->CreateTexture2D(&desc, nullptr, &pDepthTexture), S_OK);
            GpuDepthStencilViewDesc dsv;
            dsv.Format = GpuFormat::D32_FLOAT;
            EXPECT_EQ(pDevice->CreateDepthStencilView(pDepthTexture, &dsv, &pDepthView), S_OK);
        }
    }
    ~GpuTestTarget()
    {
        GpuSafeRelease(pDepthView);
        GpuSafeRelease(pDepthTexture);
        GpuSafeRelease(pView);
        GpuSafeRelease(pTexture);
    }
    GpuTestTarget(const GpuTestTarget&) = delete;
    GpuTestTarget& operator=(const GpuTestTarget&) = delete;

    std::array<int, 4> Pixel(GpuDeviceContext* pContext, std::uint32_t x, std::uint32_t y) const
    {
        std::uint8_t rgba[4] = {};
        EXPECT_EQ(GpuReadPixel(pContext, pTexture, x, y, rgba), S_OK);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
};

// Links a GLSL 4.50 program; fails the test with the log when it doesn't link.
inline GLuint GpuTestProgram(const char* vertexSource, const char* fragmentSource, const char* geometrySource = nullptr)
{
    std::string log;
    const GLuint program = LinkGlslProgram(
        {{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}, {GL_GEOMETRY_SHADER, geometrySource}},
        log);
    if (!log.empty())
        ADD_FAILURE() << log;
    return program;
}

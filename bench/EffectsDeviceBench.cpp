// A frame of N draws the way the engine's models issue them (input layout,
// vertex buffer, pass Apply and Draw through the device context) against the
// same draws issued straight to GL, taking turns (BenchSides.h). The two
// pictures are compared once, so both sides provably draw the same.
//   build/tests/bench/bench_effects_device [--rounds N] [--sizes 100,1000]
// (under a display: xvfb-run -a build/tests/bench/bench_effects_device)
#include "bench/BenchSides.h"
#include "bench/RawGl.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuInternal.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/math/XMath.h"
#include "tests/support/GlVertexArray.h"

#include <cstdio>
#include <epoxy/gl.h>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t kSize = 256;

// Builds the device, effect, targets and vertex buffer, then a raw GL program and vertex array
// over the same buffer. It warms both paths up, compares one picture from each, then times them in
// turns and releases everything.
void DeviceFrame(int n, int rounds)
{
    GpuDevice* pDevice = nullptr;
    GpuDeviceContext* ctx = nullptr;
    if (FAILED(GpuCreateDevice(nullptr, &pDevice, nullptr, &ctx)))
    {
        std::printf("no GPU device (run under a display)\n");
        return;
    }
    Effect* pEffect = nullptr;
    Effect::CreateFromFile(L"Resources/Effects/PosNormTex3D.fx", pDevice, &pEffect, nullptr);
    std::unique_ptr<Effect> effect(pEffect);
    if (!effect)
    {
        std::printf("PosNormTex3D.fx failed to load\n");
        // The context and device are released here because the function returns before the common
        // cleanup at its end.
        GpuSafeRelease(ctx);
        GpuSafeRelease(pDevice);
        return;
    }
    EffectPass* pass = effect->GetTechniqueByName("Default")->GetPassByIndex(0);
    EffectMatrixVariable* world = effect->GetVariableBySemantic("World")->AsMatrix();
    EffectMatrixVariable* wvp = effect->GetVariableBySemantic("WorldViewProjection")->AsMatrix();

    // The same description is reused for three textures: a 256x256 RGBA8 colour target, a 256x256
    // D32 depth target, then a 1x1 RGBA8 shader resource that holds the white texel.
    GpuTexture2DDesc td;
    td.Width = td.Height = kSize;
    td.Format = GpuFormat::R8G8B8A8_UNORM;
    td.BindFlags = GPU_BIND_RENDER_TARGET;
    GpuTexture2D *pColor = nullptr, *pDepth = nullptr, *pWhite = nullptr;
    GpuRenderTargetView* pTarget = nullptr;
    GpuDepthStencilView* pDepthView = nullptr;
    GpuShaderResourceView* pWhiteView = nullptr;
    pDevice->CreateTexture2D(&td, nullptr, &pColor);
    pDevice->CreateRenderTargetView(pColor, nullptr, &pTarget);
    td.Format = GpuFormat::D32_FLOAT;
    td.BindFlags = GPU_BIND_DEPTH_STENCIL;
    pDevice->CreateTexture2D(&td, nullptr, &pDepth);
    pDevice->CreateDepthStencilView(pDepth, nullptr, &pDepthView);
    td.Width = td.Height = 1;
    td.Format = GpuFormat::R8G8B8A8_UNORM;
    td.BindFlags = GPU_BIND_SHADER_RESOURCE;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    GpuSubresourceData texel{white, 4, 4};
    pDevice->CreateTexture2D(&td, &texel, &pWhite);
    pDevice->CreateShaderResourceView(pWhite, nullptr, &pWhiteView);
    effect->GetVariableByName("gDiffuseMap")->AsShaderResource()->SetResource(pWhiteView);

    // One small triangle, position + normal + uv.
    const float vertices[3][8] = {
        {0, 0.05f, 0, 0, 0, -1, 0.5f, 0}, {0.05f, -0.05f, 0, 0, 0, -1, 1, 1}, {-0.05f, -0.05f, 0, 0, 0, -1, 0, 1}};
    GpuBufferDesc bd;
    bd.ByteWidth = sizeof(vertices);
    bd.BindFlags = GPU_BIND_VERTEX_BUFFER;
    bd.Usage = GpuUsage::Immutable;
    GpuSubresourceData init{vertices, 0, 0};
    GpuBuffer* pVertices = nullptr;
    pDevice->CreateBuffer(&bd, &init, &pVertices);
    const GpuInputElementDesc elements[] = {{"POSITION", 0, GpuFormat::R32G32B32_FLOAT},
                                            {"NORMAL", 0, GpuFormat::R32G32B32_FLOAT},
                                            {"TEXCOORD", 0, GpuFormat::R32G32_FLOAT}};
    EffectPassDesc passDesc{};
    pass->GetDesc(&passDesc);
    GpuInputLayout* pLayout = nullptr;
    // The layout is made against the pass's input signature, so POSITION, NORMAL and TEXCOORD are
    // matched to the pass's shader inputs.
    pDevice->CreateInputLayout(elements, 3, passDesc.pIAInputSignature, &pLayout);
    if (!pTarget || !pDepthView || !pWhiteView || !pVertices || !pLayout)
        std::printf("GPU objects could not be made\n");

    // The raw path: its own program and vertex array over the same buffer.
    GLuint raw = RawProgram();
    const GLint uWorld = glGetUniformLocation(raw, "uWorld"), uWvp = glGetUniformLocation(raw, "uWorldViewProj");
    // The raw vertex array reads the device's own vertex buffer through its GL name, so both sides
    // draw the very same bytes.
    const GLuint vao = PosNormTexVertexArray(GpuInternal::NativeOf(pVertices));

    std::vector<XMFLOAT4X4> worlds, wvps;
    GridMatrices(n, worlds, wvps);
    const float clear[4] = {0, 0, 0, 1};
    const GpuViewport viewport{0, 0, static_cast<float>(kSize), static_cast<float>(kSize), 0, 1};
    // Stride 32 is 8 floats of 4 bytes: 3 for position, 3 for normal and 2 for uv, matching the
    // vertex rows above.
    const std::uint32_t stride = 32, offset = 0;
    // Both sides begin the same way: the same target and depth view are cleared and bound with the
    // same viewport, so each frame starts from an identical picture.
    auto begin = [&]
    {
        ctx->ClearRenderTargetView(pTarget, clear);
        ctx->ClearDepthStencilView(pDepthView, GPU_CLEAR_DEPTH, 1.0f, 0);
        ctx->OMSetRenderTargets(1, &pTarget, pDepthView);
        ctx->RSSetViewports(1, &viewport);
    };
    auto frameEffect = [&]
    {
        begin();
        for (int i = 0; i < n; ++i)
        {
            // What a model component does for each draw.
            world->SetMatrix(&worlds[static_cast<std::size_t>(i)].m[0][0]);
            wvp->SetMatrix(&wvps[static_cast<std::size_t>(i)].m[0][0]);
            // Layout, buffer and topology are set again on every draw, as a model would, so the
            // cost of repeating them is part of the measured frame.
            ctx->IASetInputLayout(pLayout);
            ctx->IASetVertexBuffers(0, 1, &pVertices, &stride, &offset);
            ctx->IASetPrimitiveTopology(GpuPrimitiveTopology::TriangleList);
            pass->Apply(0, ctx);
            ctx->Draw(3, 0);
        }
        // glFinish makes the timed frame include the GPU's rasterising, not just the queuing of
        // commands.
        glFinish();
    };
    auto frameRaw = [&]
    {
        begin();
        // begin only records its bindings in the context. Without this call, the raw draws would
        // not use the colour and depth views that were just bound.
        GpuInternal::ApplyPipelineState(ctx); // framebuffer, viewport and the pass's states
        glUseProgram(raw);
        glBindVertexArray(vao);
        glBindTextureUnit(0, GpuInternal::NativeOf(pWhiteView));
        glBindSampler(0, 0);
        for (int i = 0; i < n; ++i)
        {
            // Row-major matrices for row vectors, read column by column: GL
            // sees their transpose, the matrix for its column vectors.
            glUniformMatrix4fv(uWorld, 1, GL_FALSE, &worlds[static_cast<std::size_t>(i)].m[0][0]);
            glUniformMatrix4fv(uWvp, 1, GL_FALSE, &wvps[static_cast<std::size_t>(i)].m[0][0]);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glFinish();
        GpuInternal::InvalidateState(ctx); // GL was changed behind the context
    };
    frameEffect(); // warm up: llvmpipe compiles each program on its first draw
    frameRaw();
    std::vector<std::uint8_t> effectPixels, rawPixels;
    // Each frame clears first, so the second read of the same colour texture holds only the raw
    // side's picture.
    frameEffect();
    GpuReadTexture(ctx, pColor, 0, 0, effectPixels);
    frameRaw();
    GpuReadTexture(ctx, pColor, 0, 0, rawPixels);
    std::size_t drawn = 0, differing = 0;
    // Pixels are 4 bytes, and the loop stops at the end of the shorter buffer if the two reads
    // differ in size.
    for (std::size_t i = 0; i + 3 < effectPixels.size() && i + 3 < rawPixels.size(); i += 4)
    {
        // The clear colour has red 0 and the texture is white, so a nonzero red byte marks a pixel
        // covered by a triangle.
        drawn += effectPixels[i] != 0 ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            if (std::abs(effectPixels[i + c] - rawPixels[i + c]) > 8)
            {
                ++differing;
                break;
            }
    }
    std::printf("\n  pictures: %zu of %u pixels drawn through the context, %zu differ from the raw side's\n", drawn,
                kSize * kSize, differing);
    bench::Comparison comparison(std::to_string(n) + " draws through the device context", rounds);
    // Only the frame itself lies between Start and Stop; the comparison decides how often each
    // side runs.
    comparison.Side("device context",
                    [&](bench::Stopwatch& watch)
                    {
                        watch.Start();
                        frameEffect();
                        watch.Stop();
                    });
    comparison.Side("raw GL",
                    [&](bench::Stopwatch& watch)
                    {
                        watch.Start();
                        frameRaw();
                        watch.Stop();
                    });
    comparison.Run();
    comparison.Print();

    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(raw);
    // The context's bindings are cleared before the objects it had bound are released, and the
    // effect is freed before the device it was created on.
    ctx->ClearState();
    effect.reset();
    GpuSafeRelease(pLayout);
    GpuSafeRelease(pVertices);
    GpuSafeRelease(pWhiteView);
    GpuSafeRelease(pWhite);
    GpuSafeRelease(pDepthView);
    GpuSafeRelease(pDepth);
    GpuSafeRelease(pTarget);
    GpuSafeRelease(pColor);
    GpuSafeRelease(ctx);
    GpuSafeRelease(pDevice);
}
}

int main(int argc, char** argv)
{
    // The default is 20 rounds, and each size from the command line is compared separately with a
    // fresh device.
    const int rounds = bench::Rounds(argc, argv, 20);
    for (int n : bench::Sizes(argc, argv, {100, 1000}, 100))
        DeviceFrame(n, rounds);
    return 0;
}

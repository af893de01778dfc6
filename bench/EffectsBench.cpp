// Effect loading, and a frame of N draws through the effect layer against the
// same draws issued straight to GL (reported as a ratio).
// Run: LIBGL_ALWAYS_SOFTWARE=1 build/dev/bench/bench_effects
// llvmpipe, 8 cores under load: BM_Frame/1000 went from 3.4-7x raw GL (11-21x
// with LP_NUM_THREADS=0) to 1.1-1.3x once float globals became plain uniforms
// sent per stage and only where they changed. bench_effects_device measures
// the engine's own path (context + input layout + Draw): 1.1x.
#include "bench/RawGl.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectTextureResolver.h"
#include "platform/math/XMath.h"
#include "tests/effects/GlTestContext.h"
#include "tests/support/GlVertexArray.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <epoxy/gl.h>
#include <filesystem>
#include <list>
#include <memory>

namespace
{
constexpr int kSize = 256;

// A surfaceless GL 4.5 context with a colour + depth framebuffer (the
// effect tests' own), a white texel and one small triangle.
struct GlSetup
{
    GlSetup() : Context(kSize, kSize)
    {
        if (!Context.IsValid())
            return;
        Fbo = Context.Framebuffer();
        glCreateTextures(GL_TEXTURE_2D, 1, &Texture);
        glTextureStorage2D(Texture, 1, GL_RGBA8, 1, 1);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glTextureSubImage2D(Texture, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, white);

        // Position + normal + uv.
        const float vertices[3][8] = {
            {0, 0.05f, 0, 0, 0, -1, 0.5f, 0}, {0.05f, -0.05f, 0, 0, 0, -1, 1, 1}, {-0.05f, -0.05f, 0, 0, 0, -1, 0, 1}};
        GLuint vbo = 0;
        glCreateBuffers(1, &vbo);
        glNamedBufferData(vbo, sizeof(vertices), vertices, GL_STATIC_DRAW);
        Vao = PosNormTexVertexArray(vbo);
        glBindVertexArray(Vao);
        Valid = true;
    }
    GlTestContext Context;
    bool Valid = false;
    GLuint Fbo = 0, Texture = 0, Vao = 0;
};

GlSetup& Gl()
{
    static GlSetup setup;
    return setup;
}

unsigned ResolveTexture(GpuShaderResourceView* view)
{
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(view));
}

std::unique_ptr<Effect> LoadEffect(const std::wstring& path)
{
    Effect* effect = nullptr;
    Effect::CreateFromFile(path, nullptr, &effect, nullptr);
    return std::unique_ptr<Effect>(effect);
}

void BM_LoadEffect(benchmark::State& state, const char* file)
{
    if (!Gl().Valid)
    {
        state.SkipWithError("no GL context");
        return;
    }
    std::wstring path(file, file + std::strlen(file));
    for (auto _ : state)
    {
        auto effect = LoadEffect(path);
        if (!effect)
        {
            state.SkipWithError("effect failed to load");
            return;
        }
        benchmark::DoNotOptimize(effect.get());
    }
}

// N triangles per frame, each with its own world matrix, then glFinish.
void BM_Frame(benchmark::State& state)
{
    if (!Gl().Valid)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const EffectTextureResolverOverride resolver(ResolveTexture);
    const int n = static_cast<int>(state.range(0));
    auto effect = LoadEffect(L"Resources/Effects/PosNormTex3D.fx");
    if (!effect)
    {
        state.SkipWithError("PosNormTex3D.fx failed to load");
        return;
    }
    EffectPass* pass = effect->GetTechniqueByName("Default")->GetPassByIndex(0);
    EffectMatrixVariable* world = effect->GetVariableBySemantic("World")->AsMatrix();
    EffectMatrixVariable* wvp = effect->GetVariableBySemantic("WorldViewProjection")->AsMatrix();
    effect->GetVariableByName("gDiffuseMap")
        ->AsShaderResource()
        ->SetResource(reinterpret_cast<GpuShaderResourceView*>(static_cast<std::uintptr_t>(Gl().Texture)));
    GLuint raw = RawProgram();
    const GLint uWorld = glGetUniformLocation(raw, "uWorld"), uWvp = glGetUniformLocation(raw, "uWorldViewProj");

    std::vector<XMFLOAT4X4> worlds, wvps;
    GridMatrices(n, worlds, wvps);
    const float clear[4] = {0, 0, 0, 1};
    const float one = 1.0f;
    auto frameEffect = [&]
    {
        glClearNamedFramebufferfv(Gl().Fbo, GL_COLOR, 0, clear);
        glClearNamedFramebufferfv(Gl().Fbo, GL_DEPTH, 0, &one);
        for (int i = 0; i < n; ++i)
        {
            world->SetMatrix(&worlds[static_cast<std::size_t>(i)].m[0][0]);
            wvp->SetMatrix(&wvps[static_cast<std::size_t>(i)].m[0][0]);
            pass->Apply(0, nullptr);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glFinish();
    };
    auto frameRaw = [&]
    {
        glClearNamedFramebufferfv(Gl().Fbo, GL_COLOR, 0, clear);
        glClearNamedFramebufferfv(Gl().Fbo, GL_DEPTH, 0, &one);
        glUseProgram(raw);
        glBindTextureUnit(0, Gl().Texture);
        glBindSampler(0, 0);
        for (int i = 0; i < n; ++i)
        {
            // Row-major CPU matrices: GL transposes them on upload.
            glUniformMatrix4fv(uWorld, 1, GL_TRUE, &worlds[static_cast<std::size_t>(i)].m[0][0]);
            glUniformMatrix4fv(uWvp, 1, GL_TRUE, &wvps[static_cast<std::size_t>(i)].m[0][0]);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glFinish();
    };
    frameEffect(); // warm up: llvmpipe compiles each program on its first draw
    frameRaw();
    double effectSeconds = 0, rawSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        frameEffect();
        auto t1 = Clock::now();
        frameRaw();
        auto t2 = Clock::now();
        effectSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["effect_ms"] = effectSeconds / frames * 1e3;
    state.counters["raw_gl_ms"] = rawSeconds / frames * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? effectSeconds / rawSeconds : 0;
    glDeleteProgram(raw);
}
}

BENCHMARK_CAPTURE(BM_LoadEffect, PosNormTex3D, "Resources/Effects/PosNormTex3D.fx")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Every effect file, loaded once each, timed like the test suite does.
    if (Gl().Valid && std::filesystem::exists("Resources/Effects"))
        for (const auto& entry : std::filesystem::recursive_directory_iterator("Resources/Effects"))
            if (entry.is_regular_file() && entry.path().extension() == ".fx")
            {
                static std::list<std::string> names; // stable addresses for the captured names
                names.push_back(entry.path().string());
                benchmark::RegisterBenchmark(("BM_LoadEffectFile/" + names.back()).c_str(),
                                             [](benchmark::State& s, const char* f) { BM_LoadEffect(s, f); },
                                             names.back().c_str())
                    ->Unit(benchmark::kMillisecond);
            }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

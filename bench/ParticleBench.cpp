// A particle emitter with many particles: the CPU update with its buffer
// upload against a plain loop doing the same ageing and copy, and a drawn
// frame of them at 1280x720. Run under Xvfb from the repository root.
#include "engine/content/ContentManager.h"
#include "engine/core/GameRandom.h"
#include "engine/core/GameTimer.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/ParticleVertex.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
std::int64_t g_Ticks = 0;
std::int64_t Ticks() { return g_Ticks; }

// Writes a small texture file to the temp directory and returns its path for the emitter's asset;
// each call overwrites the same file.
std::wstring WhiteTexture()
{
    // 4 x 4 RGBA8 DDS.
    std::vector<std::uint32_t> words = {0x20534444u, 124, 0x1007, 4, 4, 0, 0, 1};
    words.resize(19, 0);
    const std::uint32_t format[8] = {32, 0x41, 0, 32, 0xff, 0xff00, 0xff0000, 0xff000000};
    words.insert(words.end(), format, format + 8);
    const std::uint32_t caps[5] = {0x1000, 0, 0, 0, 0};
    words.insert(words.end(), caps, caps + 5);
    words.insert(words.end(), 16, 0xffffffffu);
    const auto path = std::filesystem::temp_directory_path() / "tarnwick_bench_particle.dds";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
    return path.wstring();
}

// Everything one benchmark needs: a GL device with a 1280x720 colour target bound, a camera, and
// one emitter whose pool is filled at start. The order matters: the device and ContentManager
// exist before the emitter loads its texture, and the destructor frees the emitter before
// releasing content and the device.
struct Rig
{
    GpuDevice* pDevice = nullptr;
    GpuDeviceContext* pContext = nullptr;
    GpuTexture2D* pColor = nullptr;
    GpuRenderTargetView* pView = nullptr;
    // Reads its ticks through Ticks, so simulated time advances only when Step bumps the counter,
    // one tick per update whatever the wall time.
    GameTimer Timer{&Ticks, 60};
    SceneContext Context;
    GameObject Camera;
    std::unique_ptr<GameObject> pEmitterObject;
    ParticleEmitterComponent* pEmitter = nullptr;

    explicit Rig(int count)
    {
        GpuCreateDevice(nullptr, &pDevice, nullptr, &pContext);
        GpuTexture2DDesc desc;
        desc.Width = 1280;
        desc.Height = 720;
        desc.Format = GpuFormat::R8G8B8A8_UNORM;
        desc.BindFlags = GPU_BIND_RENDER_TARGET;
        pDevice->CreateTexture2D(&desc, nullptr, &pColor);
        pDevice->CreateRenderTargetView(pColor, nullptr, &pView);
        pContext->OMSetRenderTargets(1, &pView, nullptr);
        GpuViewport viewport;
        viewport.Width = 1280;
        viewport.Height = 720;
        pContext->RSSetViewports(1, &viewport);
        ContentManager::Initialize(pDevice);
        Timer.Reset();
        Timer.Start();
        Context.pGameTime = &Timer;
        Context.pDevice = pDevice;
        Context.pDeviceContext = pContext;
        auto* pCamera = new CameraComponent();
        Camera.AddComponent(pCamera);
        Camera.GetTransform()->Translate(0, 0, -40);
        Camera.RootInitialize(Context);
        // The camera is updated once, here, so its view is set before any emitter update or draw;
        // Step never updates it again.
        Camera.RootUpdate(Context);
        Context.pCamera = pCamera;

        // A fixed seed so every Rig, and so every benchmark, spawns the same particles.
        GameRandom::Seed(1);
        pEmitterObject = std::make_unique<GameObject>();
        pEmitter = new ParticleEmitterComponent();
        pEmitter->SetParticleCount(count);
        // The start count equals the pool size, so the whole pool is spawned at once and every
        // step works on the full count rather than a ramp.
        pEmitter->SetStartParticles(static_cast<std::uint32_t>(count));
        pEmitter->SetAssetFile(WhiteTexture());
        pEmitter->GetSettings().MinSize = 0.2f;
        pEmitter->GetSettings().MaxSize = 0.6f;
        pEmitter->GetSettings().MaxVelocity[1] = 2.0f;
        // Long lives keep the whole pool alive however long the run.
        pEmitter->GetSettings().MinEnergy = 1.0e6f;
        pEmitter->GetSettings().MaxEnergy = 2.0e6f;
        pEmitterObject->AddComponent(pEmitter);
        pEmitterObject->RootInitialize(Context);
    }
    ~Rig()
    {
        // The emitter object goes first, before ContentManager::Release and the device release,
        // since it was built on both.
        pEmitterObject.reset();
        ContentManager::Release();
        GpuSafeRelease(pView);
        GpuSafeRelease(pColor);
        GpuSafeRelease(pContext);
        GpuSafeRelease(pDevice);
    }
    void Step()
    {
        ++g_Ticks; // 1/60 s
        Timer.Update();
        pEmitter->Update(Context);
    }
};

void BM_EmitterUpdate(benchmark::State& state)
{
    Rig rig(static_cast<int>(state.range(0)));
    for (auto _ : state)
        rig.Step();
    // Outside the timed loop: waits for queued GL work, so the uploads' GPU completion is not in
    // the measured time, and the queue is empty before the Rig is torn down.
    glFinish();
    // Items are particles: for example 500 iterations at 10000 particles report 5,000,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EmitterUpdate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same ageing and upload on a flat array straight to GL: the floor the
// emitter is measured against.
void BM_RawParticleLoop(benchmark::State& state)
{
    // A one-particle Rig only to get a current GL context; its emitter is never stepped here.
    Rig rig(1);
    const auto count = static_cast<std::size_t>(state.range(0));
    // One particle: its vertex, its total and remaining life, its size growth and start size, and
    // its velocity.
    struct Raw
    {
        ParticleVertex Vertex;
        float Total, Current, Grow, Initial;
        float Velocity[3];
    };
    std::vector<Raw> particles(count);
    for (Raw& p : particles)
    {
        // If NextUnit lies in [0, 1), lives fall between 1e6 and 2e6 seconds, matching the
        // emitter's MinEnergy and MaxEnergy.
        p.Total = 1.0e6f * (1.0f + GameRandom::NextUnit());
        p.Current = p.Total;
        p.Grow = 1.0f;
        p.Initial = 0.4f;
        p.Velocity[1] = GameRandom::NextUnit() * 2.0f;
    }
    GLuint buffer = 0;
    glCreateBuffers(1, &buffer);
    // Storage is sized once with no data; each iteration refills all of it.
    glNamedBufferData(buffer, static_cast<GLsizeiptr>(count * sizeof(ParticleVertex)), nullptr, GL_DYNAMIC_DRAW);
    const float t = 1.0f / 60.0f;
    for (auto _ : state)
    {
        // Invalidating the whole buffer on map lets GL drop its old contents instead of waiting on
        // earlier use of them.
        auto* pOut = static_cast<ParticleVertex*>(
            glMapNamedBufferRange(buffer, 0, static_cast<GLsizeiptr>(count * sizeof(ParticleVertex)),
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
        std::size_t written = 0;
        for (Raw& p : particles)
        {
            p.Current -= t;
            // The wrap restarts a particle at full life; with lives of a million seconds or more
            // it does not occur within a run.
            if (p.Current < 0.0f)
                p.Current = p.Total;
            p.Vertex.Position.y += p.Velocity[1] * t;
            // life runs from 1 down to 0; at the start alpha is 2 × 1 = 2 and size is 0.4 × 1 × 1
            // + 0 × 0.4 = 0.4. With Grow at 1 the size stays 0.4 at every life.
            const float life = p.Current / p.Total;
            p.Vertex.Color.w = 2.0f * life;
            p.Vertex.Size = p.Initial * life * p.Grow + (1.0f - life) * p.Initial;
            pOut[written++] = p.Vertex;
        }
        glUnmapNamedBuffer(buffer);
        // Keeps the copy loop's result observed so it is not optimised away.
        benchmark::DoNotOptimize(written);
    }
    glFinish();
    glDeleteBuffers(1, &buffer);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawParticleLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Update plus the drawn frame (points expanded to quads on llvmpipe).
void BM_EmitterFrame(benchmark::State& state)
{
    Rig rig(static_cast<int>(state.range(0)));
    const float clear[4] = {0, 0, 0, 1};
    for (auto _ : state)
    {
        rig.Step();
        // Cleared every iteration so each frame draws onto the same blank image.
        rig.pContext->ClearRenderTargetView(rig.pView, clear);
        rig.pEmitter->PostDraw(rig.Context);
        // Inside the loop, so each iteration includes llvmpipe rasterising the frame, not just its
        // submission.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Only up to 10000 here, and in milliseconds, since each iteration draws a full frame.
BENCHMARK(BM_EmitterFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();

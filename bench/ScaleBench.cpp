// The scale table: levels of 100, 1,000 and 10,000 real boxes (transform,
// model, rigid body, box collider; half of them static colour platforms with
// a ColorModel, half crates that fall onto the ground) in the real game, and
// the sample level. For each: the load time; the frame split into physics
// (the stepping, its reports included), the rest of the update, the draw
// submission and the Present (where the main thread waits for llvmpipe);
// the main thread's CPU time per frame (the engine's own work and the GL
// driver's front end) beside the other threads' (llvmpipe's rasteriser, the
// audio mixer); the physics steps per frame and the time they dropped; and
// the memory the level holds (resident set after the load, less the empty
// level's). Frames are taken in two windows: while the crates fall and land,
// and once they rest.
//
//   build/tests/bench/bench_scale [--sizes 100,1000,10000] [--frames K] [--quick]
// (under a display, or offscreen when DISPLAY is unset)
#include "bench/BenchLevel.h"
#include "bench/BenchSides.h"
#include "engine/app/SceneManager.h"
#include "engine/core/Logger.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/physics/PhysxProxy.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuFactory.h"
#include "platform/strings/WideString.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace
{
void IgnoreBox(const std::wstring&, const std::wstring&) {}

struct FrameSample
{
    double Physics = 0, Update = 0, Draw = 0, Present = 0, Total = 0, Thread = 0, Others = 0;
    int Steps = 0;
    float Dropped = 0;
};

// One frame as TarnwickGame::GameLoop runs it, timed piece by piece.
FrameSample TimedFrame(MainGame& game, FileScene& scene)
{
    FrameSample s;
    const bench::Times begin = bench::Now();
    GpuDeviceContext* pContext = game.GetDeviceContext();
    if (RenderTarget* pTarget = game.GetRenderTarget())
    {
        const float clearColor[4] = {0.392157f, 0.584314f, 0.929412f, 1.0f};
        pContext->ClearRenderTargetView(pTarget->GetRenderTargetView(), clearColor);
        pContext->ClearDepthStencilView(pTarget->GetDepthStencilView(), GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 0);
    }
    SceneManager::GetInstance()->SwitchPendingScene();
    scene.RootUpdate();
    const double updated = bench::Clock(CLOCK_MONOTONIC);
    scene.RootDraw();
    const double drawn = bench::Clock(CLOCK_MONOTONIC);
    game.GetSwapChain()->Present(0, 0);
    const bench::Times end = bench::Now();
    const PhysxProxy::StepReport& step = scene.GetPhysxProxy()->GetLastStep();
    s.Physics = step.WallSeconds;
    s.Update = updated - begin.Wall - step.WallSeconds;
    s.Draw = drawn - updated;
    s.Present = end.Wall - drawn;
    s.Total = end.Wall - begin.Wall;
    s.Thread = end.Thread - begin.Thread;
    s.Others = (end.Process - begin.Process) - s.Thread;
    s.Steps = step.Steps;
    s.Dropped = step.Dropped;
    return s;
}

void PrintWindow(const char* name, const std::vector<FrameSample>& frames)
{
    auto median = [&](double FrameSample::*field)
    {
        std::vector<double> v;
        for (const FrameSample& f : frames)
            v.push_back(f.*field);
        return bench::Median(v) * 1e3;
    };
    int maxSteps = 0;
    double dropped = 0;
    for (const FrameSample& f : frames)
    {
        maxSteps = std::max(maxSteps, f.Steps);
        dropped += f.Dropped;
    }
    std::printf("    %-16s frame %8.2f = physics %7.2f + update %7.2f + draw %7.2f + present %7.2f ms | main thread "
                "cpu %7.2f, other threads %7.2f ms | steps <= %d, dropped %.2f s over %zu frames\n",
                name, median(&FrameSample::Total), median(&FrameSample::Physics), median(&FrameSample::Update),
                median(&FrameSample::Draw), median(&FrameSample::Present), median(&FrameSample::Thread),
                median(&FrameSample::Others), maxSteps, dropped, frames.size());
}

void Measure(bench::BenchHost& host, const std::string& name, const std::string& level, double emptyMegabytes,
             int frames, int loads)
{
    FileScene& scene = *bench::BenchHost::Scene();
    std::vector<double> loadWall, loadCpu;
    double megabytes = 0;
    for (int i = 0; i < loads; ++i)
    {
        scene.Unload();
        bench::Stopwatch watch;
        watch.Start();
        scene.LoadSceneNow(WidenBytes(level));
        watch.Stop();
        loadWall.push_back(watch.Total().Wall);
        loadCpu.push_back(watch.Total().Thread);
        megabytes = bench::ResidentMegabytes() - emptyMegabytes;
    }
    std::printf("\n  %s: %zu roots; load min %.1f med %.1f ms (cpu min %.1f med %.1f); memory +%.1f MB\n", name.c_str(),
                scene.GetRoots().size(), bench::Min(loadWall) * 1e3, bench::Median(loadWall) * 1e3,
                bench::Min(loadCpu) * 1e3, bench::Median(loadCpu) * 1e3, megabytes);
    // The first frame after a load is long (the load itself); it is left out.
    TimedFrame(host.Game(), scene);
    std::vector<FrameSample> falling, resting;
    for (int i = 0; i < frames; ++i)
        falling.push_back(TimedFrame(host.Game(), scene));
    // On to the bodies' rest: 4 s of simulated time (bodies sleep after 2 s
    // at rest), 400 frames at most.
    const PhysxProxy& proxy = *scene.GetPhysxProxy();
    double simulated = 0;
    for (int i = 0; i < 400 && simulated < 4.0; ++i)
    {
        TimedFrame(host.Game(), scene);
        simulated += proxy.GetLastStep().Simulated;
    }
    for (int i = 0; i < frames; ++i)
        resting.push_back(TimedFrame(host.Game(), scene));
    PrintWindow("falling:", falling);
    PrintWindow("at rest:", resting);
}
}

int main(int argc, char** argv)
{
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&IgnoreBox);
    const bool quick = bench::Quick(argc, argv);
    const int frames = bench::Frames(argc, argv, quick ? 5 : 30, 2);
    {
        bench::TempFolder folder;
        bench::BenchHost host(folder);
        bench::LevelOptions none;
        const std::string empty = bench::WriteBoxLevel(folder, "empty", none);
        bench::BenchHost::Scene()->LoadSceneNow(WidenBytes(empty));
        for (int i = 0; i < 5; ++i)
            host.Game().GameLoop();
        const double emptyMegabytes = bench::ResidentMegabytes();
        std::printf("\n== scale table (medians over %d frames per window; the level's memory beyond an empty one)\n",
                    frames);
        Measure(host, "sample level", "Resources/Scenes/Startup.json", emptyMegabytes, frames, 3);
        for (int boxes : bench::Sizes(argc, argv, {100, 1000, 10000}, 1000))
        {
            bench::LevelOptions options;
            options.Boxes = boxes;
            Measure(host, std::to_string(boxes) + " boxes",
                    bench::WriteBoxLevel(folder, "boxes" + std::to_string(boxes), options), emptyMegabytes, frames,
                    boxes >= 10000 ? 3 : 5);
        }
        bench::BenchHost::Scene()->Unload();
    }
    Logger::Release();
    return 0;
}

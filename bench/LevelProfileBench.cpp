// Where each shipped level's frame goes, and its pictures from fixed places.
// The real game plays each level on a fixed 1/60 s clock from a fixed random
// seed, so every run sees the same frames. After the level has settled:
//  - frames: median wall and main-thread CPU time of an ordinary frame;
//  - profile: the same frames with every GL draw, clear and blit run on its
//    own (GlCallProfiler), listed in frame order as passes (a target's
//    clears and draws), each with its time and the samples it wrote (the
//    scene's samples over the window's pixels are its overdraw); the sky
//    dome's share of the scene pass is shown apart, and what is left of the
//    frame is the main thread's own work (engine, driver front end, swap);
//  - shots: the frame drawn by a camera of the bench's own from fixed places,
//    written as PNG files (--shots DIR); with --compare DIR the pictures of
//    an earlier run are read back and the differing pixels counted.
//
//   build/tests/bench/bench_level_profile [--frames K] [--shots DIR] [--compare DIR] [--no-profile]
// (run from the repository root, under a display or offscreen)
#include "bench/BenchLevel.h"
#include "bench/BenchSides.h"
#include "bench/GlCallProfiler.h"
#include "engine/core/GameRandom.h"
#include "engine/core/GameTimer.h"
#include "engine/core/Logger.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace
{
void IgnoreBox(const std::wstring&, const std::wstring&) {}

std::int64_t g_Clock = 0;
std::int64_t FixedClock() { return g_Clock; }

const char* Option(int argc, char** argv, const char* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

bool Flag(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

struct Level
{
    const char* Path;
    const char* Name;
};
const Level kLevels[] = {{"Resources/Scenes/Startup.json", "meadow"},
                         {"Resources/Scenes/Level2.json", "nightlab"},
                         {"Resources/Scenes/Level3.json", "arcade"}};

// Camera places shared by the levels, which all run from the start deck at
// z 0 along +z to about z 75: position, then pitch and yaw in degrees.
struct Place
{
    float X, Y, Z, Pitch, Yaw;
};
const Place kPlaces[] = {
    {0, 4, -8, 12, 0},      // the start, down the course
    {0, 14, 20, 35, 0},     // above the first gap
    {12, 6, 45, 10, -70},   // across the middle from the right
    {-12, 3, 60, -15, 100}, // from the left, looking up (sky)
    {0, 5, 85, 20, 180},    // from past the end, back over the course
    {0, 70, -40, 50, 0},    // over the whole level
};

void Frame(MainGame& game)
{
    g_Clock += 16667;
    game.GameLoop();
}

// Settles a fresh load of the level: the player spawns and lands. The scene
// clock starts again and the random sequence too, so a level sees the same
// times and draws whatever ran before it.
void Load(MainGame& game, const Level& level)
{
    FileScene* pScene = bench::BenchHost::Scene();
    if (GameTimer* pTimer = pScene->GetSceneContext().pGameTime)
        pTimer->Reset();
    GameRandom::Seed(1);
    pScene->LoadSceneNow(WidenBytes(level.Path));
    for (int i = 0; i < 120; ++i)
        Frame(game);
}

void PrintFrames(MainGame& game, int frames)
{
    std::vector<double> wall, cpu, process;
    for (int i = 0; i < frames; ++i)
    {
        const bench::Times before = bench::Now();
        Frame(game);
        const bench::Times after = bench::Now();
        wall.push_back(after.Wall - before.Wall);
        cpu.push_back(after.Thread - before.Thread);
        process.push_back(after.Process - before.Process);
    }
    std::printf("  frame: wall min %.2f med %.2f ms, main-thread cpu min %.2f med %.2f ms, process cpu (llvmpipe's "
                "threads too) min %.2f med %.2f ms\n",
                bench::Min(wall) * 1e3, bench::Median(wall) * 1e3, bench::Min(cpu) * 1e3, bench::Median(cpu) * 1e3,
                bench::Min(process) * 1e3, bench::Median(process) * 1e3);
}

// One pass of a frame: a target's clears and the draws into it.
struct Pass
{
    std::string Label;
    double ClearSeconds = 0;
    double Seconds = 0; // draws or blit
    std::uint64_t Samples = 0;
    int Draws = 0;
};

std::vector<Pass> Passes(const std::vector<bench::GlCallProfiler::Call>& calls)
{
    using Kind = bench::GlCallProfiler::Kind;
    std::vector<Pass> passes;
    GLuint drawTarget = ~0u;
    Kind last = Kind::Blit;
    for (const auto& call : calls)
    {
        const bool fresh = passes.empty() || (call.CallKind == Kind::Clear && last != Kind::Clear) ||
                           call.CallKind == Kind::Blit || last == Kind::Blit ||
                           (call.CallKind == Kind::Draw && last == Kind::Draw && call.Framebuffer != drawTarget);
        if (fresh)
            passes.emplace_back();
        Pass& pass = passes.back();
        if (call.CallKind == Kind::Clear)
            pass.ClearSeconds += call.Seconds;
        else
            pass.Seconds += call.Seconds;
        if (call.CallKind == Kind::Draw)
        {
            ++pass.Draws;
            pass.Samples += call.Samples;
            drawTarget = call.Framebuffer;
            const auto [w, h] = bench::GlCallProfiler::Size(call.Framebuffer);
            pass.Label = "draw " + std::to_string(w) + "x" + std::to_string(h);
        }
        else if (call.CallKind == Kind::Blit)
            pass.Label = "present blit";
        else if (pass.Label.empty())
            pass.Label = "clears only";
        last = call.CallKind;
    }
    return passes;
}

// Passes of frames of one shape, by their place in the frame (medians).
std::vector<Pass> ProfileFrames(MainGame& game, int frames, double* pWall)
{
    bench::GlCallProfiler::Install();
    std::vector<std::vector<Pass>> perFrame;
    std::vector<double> walls;
    for (int i = 0; i < frames; ++i)
    {
        bench::GlCallProfiler::Calls().clear();
        const bench::Times before = bench::Now();
        Frame(game);
        bench::GlCallProfiler::Close();
        walls.push_back(bench::Now().Wall - before.Wall);
        perFrame.push_back(Passes(bench::GlCallProfiler::Calls()));
    }
    bench::GlCallProfiler::Remove();
    *pWall = bench::Median(walls);
    std::vector<Pass> out = perFrame.front();
    for (std::size_t p = 0; p < out.size(); ++p)
    {
        std::vector<double> clears, draws, samples;
        for (const auto& frame : perFrame)
            if (frame.size() == out.size())
            {
                clears.push_back(frame[p].ClearSeconds);
                draws.push_back(frame[p].Seconds);
                samples.push_back(static_cast<double>(frame[p].Samples));
            }
        out[p].ClearSeconds = bench::Median(clears);
        out[p].Seconds = bench::Median(draws);
        out[p].Samples = static_cast<std::uint64_t>(bench::Median(samples));
    }
    return out;
}

// Objects drawing the sky dome mesh.
std::vector<GameObject*> SkyObjects(const GameScene& scene)
{
    std::vector<GameObject*> found;
    std::vector<GameObject*> open(scene.GetRoots().begin(), scene.GetRoots().end());
    while (!open.empty())
    {
        GameObject* pObject = open.back();
        open.pop_back();
        open.insert(open.end(), pObject->GetChildren().begin(), pObject->GetChildren().end());
        for (BaseComponent* pComponent : pObject->GetComponents())
            if (auto* pModel = dynamic_cast<ModelComponent*>(pComponent);
                pModel && pModel->GetAssetFile().find(L"SkyDome") != std::wstring::npos && pObject->IsActive())
                found.push_back(pObject);
    }
    return found;
}

void Profile(MainGame& game, int frames)
{
    const double pixels = static_cast<double>(AppSettings::Width) * AppSettings::Height;
    double wall = 0;
    const std::vector<Pass> passes = ProfileFrames(game, frames, &wall);
    std::printf("  profile, medians of %d frames, each pass finished on its own:\n", frames);
    double clears = 0, draws = 0;
    for (std::size_t p = 0; p < passes.size(); ++p)
    {
        const Pass& pass = passes[p];
        clears += pass.ClearSeconds;
        draws += pass.Seconds;
        std::printf("    %2zu %-16s clears %6.3f ms, %3d draws %7.3f ms, samples %5.2f x window\n", p,
                    pass.Label.c_str(), pass.ClearSeconds * 1e3, pass.Draws, pass.Seconds * 1e3,
                    static_cast<double>(pass.Samples) / pixels);
    }
    std::printf("    clears %.3f ms, draws and blits %.3f ms; the profiled frame %.3f ms\n", clears * 1e3, draws * 1e3,
                wall * 1e3);
    // The sky's share: the same frames without the sky dome.
    const std::vector<GameObject*> sky = SkyObjects(*bench::BenchHost::Scene());
    if (sky.empty() || passes.empty())
        return;
    for (GameObject* pObject : sky)
        pObject->SetActive(false);
    double skyless = 0;
    const std::vector<Pass> without = ProfileFrames(game, frames, &skyless);
    for (GameObject* pObject : sky)
        pObject->SetActive(true);
    for (std::size_t p = 0; p < passes.size() && p < without.size(); ++p)
        if (passes[p].Samples != without[p].Samples)
            std::printf("    sky dome (pass %zu without it): %.3f ms less, %.2f x window fewer samples\n", p,
                        (passes[p].Seconds - without[p].Seconds) * 1e3,
                        (static_cast<double>(passes[p].Samples) - static_cast<double>(without[p].Samples)) / pixels);
}

// The frame drawn by the bench's camera from each place.
void Shots(MainGame& game, const Level& level, const std::string& folder, const char* compare)
{
    FileScene* pScene = bench::BenchHost::Scene();
    auto* pCameraObject = new GameObject();
    auto* pCamera = new CameraComponent();
    pCameraObject->AddComponent(pCamera);
    pScene->AddChild(pCameraObject);
    CameraComponent* pPrevious = pScene->GetActiveCamera();
    GpuTexture2D* pBack = game.GetDefaultRenderTarget()->GetColorTexture();
    for (std::size_t i = 0; i < std::size(kPlaces); ++i)
    {
        const Place& place = kPlaces[i];
        pCameraObject->GetTransform()->Translate(place.X, place.Y, place.Z);
        pCameraObject->GetTransform()->Rotate(place.Pitch, place.Yaw, 0);
        pScene->SetActiveCamera(pCamera);
        Frame(game);
        Frame(game);
        std::vector<std::uint8_t> pixels;
        if (GpuReadTexture(game.GetDeviceContext(), pBack, 0, 0, pixels) < 0)
        {
            std::printf("  shot %zu: the back buffer could not be read\n", i);
            continue;
        }
        const int w = AppSettings::Width, h = AppSettings::Height;
        const std::string name = std::string(level.Name) + "-" + std::to_string(i) + ".png";
        if (!folder.empty() && !stbi_write_png((folder + "/" + name).c_str(), w, h, 4, pixels.data(), w * 4))
            std::printf("  shot %zu: cannot write %s/%s\n", i, folder.c_str(), name.c_str());
        if (!compare)
            continue;
        int rw = 0, rh = 0, channels = 0;
        stbi_uc* pReference = stbi_load((std::string(compare) + "/" + name).c_str(), &rw, &rh, &channels, 4);
        if (!pReference || rw != w || rh != h)
        {
            std::printf("  shot %zu: no reference %s/%s\n", i, compare, name.c_str());
            stbi_image_free(pReference);
            continue;
        }
        std::size_t differ = 0, far = 0;
        int most = 0;
        // Where they differ: red over the dimmed picture.
        std::vector<std::uint8_t> marked(pixels.size());
        for (std::size_t p = 0; p < pixels.size(); p += 4)
        {
            int diff = 0;
            for (int c = 0; c < 3; ++c)
                diff = std::max(diff, std::abs(pixels[p + c] - pReference[p + c]));
            differ += diff > 0 ? 1 : 0;
            far += diff > 8 ? 1 : 0;
            most = std::max(most, diff);
            for (int c = 0; c < 3; ++c)
                marked[p + c] = diff > 0 ? (c == 0 ? 255 : 0) : static_cast<std::uint8_t>(pixels[p + c] / 3);
            marked[p + 3] = 255;
        }
        stbi_image_free(pReference);
        const std::string diffName = std::string(level.Name) + "-" + std::to_string(i) + "-diff.png";
        if (differ > 0 && !folder.empty() &&
            !stbi_write_png((folder + "/" + diffName).c_str(), w, h, 4, marked.data(), w * 4))
            std::printf("  shot %zu: cannot write %s/%s\n", i, folder.c_str(), diffName.c_str());
        std::printf("  shot %zu: %zu pixels differ from the reference (%zu by more than 8, at most %d)\n", i, differ,
                    far, most);
    }
    pScene->SetActiveCamera(pPrevious);
    pScene->DeleteGameObject(pCameraObject);
}
}

int main(int argc, char** argv)
{
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&IgnoreBox);
    const int frames = bench::Frames(argc, argv, 30, 3);
    const char* shots = Option(argc, argv, "--shots");
    const char* compare = Option(argc, argv, "--compare");
    const bool profile = !Flag(argc, argv, "--no-profile");
    const GameScene::TimerSourceOverride timer(&FixedClock, 1000000);
    {
        bench::TempFolder folder;
        bench::BenchHost host(folder);
        MainGame& game = host.Game();
        for (std::size_t i = 0; i < std::size(kLevels); ++i)
        {
            const Level& level = kLevels[i];
            std::printf("\n== %s (%s)\n", level.Name, level.Path);
            if (shots || compare)
            {
                Load(game, level);
                Shots(game, level, shots ? shots : "", compare);
            }
            Load(game, level);
            PrintFrames(game, frames);
            if (profile)
                Profile(game, frames);
        }
        bench::BenchHost::Scene()->Unload();
    }
    Logger::Release();
    return 0;
}

// The whole game played from the first level to the ending, as a player
// would: the real game (window, renderer, physics, sound) on the shipped
// files, a fixed clock of 1/30 s per frame, and keys and mouse clicks pushed
// into SDL's queue, which the window's message pump turns into the game's
// input. The player is steered by watching where it is, as a person watches
// the screen; the route below is the one each level is built around. Every
// level must be finished within its share of frames.
#include "engine/core/GameRandom.h"
#include "engine/core/InputManager.h"
#include "engine/graphics/IPostProcessingMaterial.h"
#include "engine/graphics/TextComponent.h"
#include "gameplay/components/CharacterComponent.h"
#include "gameplay/components/GameState.h"
#include "gameplay/components/PlayerSpawnerComponent.h"
#include "gameplay/posteffects/PostBloom.h"
#include "gameplay/posteffects/PostScanline.h"
#include "gameplay/posteffects/PostVHSAberation.h"
#include "main/MainGame.h"
#include "platform/window/WindowSystem.h"
#include "tests/levels/LevelProblems.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QueuedInput.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace gamescript;
using namespace queuedinput;

namespace
{
constexpr std::int64_t kStep = 33333; // microseconds: 30 frames a second
std::int64_t g_Clock = 0;
std::int64_t Clock() { return g_Clock; }

constexpr const char* kLevel1 = "Resources/Scenes/Startup.json";
constexpr const char* kLevel2 = "Resources/Scenes/Level2.json";
constexpr const char* kLevel3 = "Resources/Scenes/Level3.json";
// The last image of a frame, after sprites, text and every post effect.
CapturedPicture g_Frame;

struct Rgb
{
    int r, g, b;
};

Rgb PixelAt(int x, int y)
{
    int rgb[3];
    g_Frame.Rgb(x, y, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// Pixels of a box with some channel brighter than the given level (the VHS
// effect splits white into coloured fringes).
int BrightPixels(int x0, int y0, int x1, int y1, int level)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const Rgb p = PixelAt(x, y);
            count += std::max(p.r, std::max(p.g, p.b)) > level;
        }
    return count;
}

const GameObject* FindActiveRoot(const GameScene& scene, const std::wstring& name)
{
    const GameObject* pRoot = FindRoot(scene, name);
    return pRoot && pRoot->IsActive() ? pRoot : nullptr;
}

// The bot: a list of steps, each run every frame until it says it is done,
// within its share of frames.
class Playthrough
{
public:
    struct Step
    {
        std::string name;
        int budget;
        std::function<bool()> tick;
    };

    std::vector<Step> steps;
    std::vector<std::string> failures;
    std::size_t current = 0;
    bool finished = false;
    int frame = 0;

    // What the bot sees each frame.
    FileScene* pScene = nullptr;
    GameState* pState = nullptr;
    GameObject* pPlayer = nullptr;
    CharacterComponent* pCharacter = nullptr;
    XMFLOAT3 position{};
    int loads = 0;
    int spawnedAt = 0;
    float highest = -1e9f;
    int deaths = 0;

    void Tick(int f)
    {
        frame = f;
        g_Clock += kStep;
        // Whether Xvfb gives the window the focus is up to the X server.
        InputManager::SetEnabled(true);
        Observe();
        ReleaseTaps();
        if (finished)
        {
            // The last step's click quits; a game still running is a fault.
            if (!m_Failed && frame - m_FinishedAt == 90)
            {
                failures.push_back("the game did not quit");
                PostQuitMessage(0);
            }
            return;
        }
        if (frame > 9000)
            return Fail("the run took more than 9000 frames");
        Step& step = steps[current];
        if (step.tick())
        {
            m_StepStart = frame;
            if (++current == steps.size())
            {
                finished = true;
                m_FinishedAt = frame;
            }
        }
        else if (frame - m_StepStart > step.budget)
            Fail("step '" + step.name + "' not done within " + std::to_string(step.budget) + " frames");
    }

    void Fail(const std::string& what)
    {
        const std::string where = pScene ? pScene->GetScenePath() : std::string("no scene");
        char at[96];
        std::snprintf(at, sizeof at, " (frame %d, player at %.2f %.2f %.2f)", frame, position.x, position.y,
                      position.z);
        failures.push_back(where + ": " + what + at);
        finished = true;
        m_Failed = true;
        PostQuitMessage(0);
    }

    void Expect(bool condition, const std::string& what)
    {
        if (!condition)
        {
            const std::string where = pScene ? pScene->GetScenePath() : std::string("no scene");
            failures.push_back(where + ": " + what + " (frame " + std::to_string(frame) + ")");
        }
    }

    // Keys ------------------------------------------------------------------

    void Hold(bool w, bool a, bool s, bool d)
    {
        SetHeld(SDL_SCANCODE_W, w);
        SetHeld(SDL_SCANCODE_A, a);
        SetHeld(SDL_SCANCODE_S, s);
        SetHeld(SDL_SCANCODE_D, d);
    }
    void ReleaseAll() { Hold(false, false, false, false); }
    // Down now, up three frames later.
    void Tap(SDL_Scancode key)
    {
        PushKey(key, true);
        m_Taps.push_back({key, frame + 3});
    }

    // Moves towards (x, z); true once within tolerance. Keys are on or off,
    // so each axis aims where the player would stop if it braked now (the
    // key of the other axis keeps this one's speed, only the opposite key
    // takes it away) and looks one frame ahead for the frame the keys take
    // to arrive.
    bool SteerTo(float x, float z, float tolerance)
    {
        const XMFLOAT2 v = pCharacter ? pCharacter->Velocity : XMFLOAT2{0.0f, 0.0f};
        auto ahead = [](float speed) { return speed * std::fabs(speed) / 90.0f + speed * (kStep / 1e6f); };
        const float dx = x - (position.x + ahead(v.x)), dz = z - (position.z + ahead(v.y));
        const float dead = 0.1f;
        Hold(dz > dead, dx < -dead, dz<-dead, dx> dead);
        return std::fabs(x - position.x) < tolerance && std::fabs(z - position.z) < tolerance;
    }

    bool Grounded() const { return pCharacter && pCharacter->IsGrounded; }
    bool IsRed() const { return pState && pState->IsRed; }
    bool Playing() const { return pPlayer && pCharacter && frame - spawnedAt > 3; }

private:
    void SetHeld(SDL_Scancode key, bool down)
    {
        if (m_Held.count(key) == static_cast<std::size_t>(down))
            return;
        PushKey(key, down);
        if (down)
            m_Held.insert(key);
        else
            m_Held.erase(key);
    }

    void ReleaseTaps()
    {
        for (auto it = m_Taps.begin(); it != m_Taps.end();)
            if (frame >= it->second)
            {
                PushKey(it->first, false);
                it = m_Taps.erase(it);
            }
            else
                ++it;
    }

    void Observe()
    {
        pScene = ActiveFileScene();
        pState = GameState::GetCurrent();
        const bool loaded = pScene->GetLoadCount() != loads;
        if (loaded)
        {
            loads = pScene->GetLoadCount();
            deaths = 0;
            // The scene deleted the last capture with its other effects.
            pScene->AddPostProcessingEffect(new FrameCapture(1 << 30, g_Frame));
        }
        GameObject* pFound = const_cast<GameObject*>(FindRoot(*pScene, L"Player"));
        if (pFound != pPlayer)
        {
            if (pPlayer && !pFound && !loaded)
                ++deaths;
            pPlayer = pFound;
            spawnedAt = frame;
            highest = -1e9f;
        }
        pCharacter = pPlayer ? pPlayer->GetComponent<CharacterComponent>() : nullptr;
        if (pPlayer)
        {
            position = pPlayer->GetTransform()->GetWorldPosition();
            highest = std::max(highest, position.y);
        }
    }

    std::set<SDL_Scancode> m_Held;
    std::vector<std::pair<SDL_Scancode, int>> m_Taps;
    int m_StepStart = 0;
    int m_FinishedAt = 0;
    bool m_Failed = false;
};

// Step makers ---------------------------------------------------------------

using Step = Playthrough::Step;

Step Action(std::string name, std::function<void()> action)
{
    return {std::move(name), 1,
            [action]
            {
                action();
                return true;
            }};
}

Step WaitUntil(Playthrough& p, std::string name, int budget, std::function<bool()> condition)
{
    return {std::move(name), budget,
            [&p, condition]
            {
                p.ReleaseAll();
                return condition();
            }};
}

// A new level has loaded and its player stands on the start.
Step Arrive(Playthrough& p, const char* level, unsigned int lives)
{
    const std::string path = level;
    return {std::string("arrive at ") + level, 400,
            [&p, path, lives]
            {
                p.ReleaseAll();
                if (p.pScene->GetScenePath() != path || !p.Playing() || !p.Grounded() || p.frame - p.spawnedAt < 10)
                    return false;
                p.Expect(p.pState && p.pState->Lives == lives && p.pState->Points == 0,
                         "a new level starts with its lives and no points");
                p.Expect(!p.IsRed(), "the player starts blue");
                return true;
            }};
}

Step GoTo(Playthrough& p, float x, float z, float tolerance = 0.5f)
{
    char name[64];
    std::snprintf(name, sizeof name, "go to %.1f %.1f", x, z);
    return {name, 300, [&p, x, z, tolerance] { return p.Playing() && p.SteerTo(x, z, tolerance); }};
}

// Walks through the points in order.
void Visit(Playthrough& p, std::vector<Step>& steps, std::initializer_list<XMFLOAT2> points)
{
    for (const XMFLOAT2& point : points)
        steps.push_back(GoTo(p, point.x, point.y));
}

// Lasts the given number of frames with no key held; each (when given) runs
// every one of them.
Step Frames(Playthrough& p, std::string name, int frames, std::function<void()> each = {})
{
    return WaitUntil(p, std::move(name), frames + 3,
                     [each, n = std::make_shared<int>(0), frames]
                     {
                         if (each)
                             each();
                         return ++*n >= frames;
                     });
}

// Back on the ground after a jump or a bounce.
Step Land(Playthrough& p, std::string where, int budget)
{
    return WaitUntil(p, "land " + std::move(where), budget, [&p] { return p.Grounded(); });
}

// Runs forward (+z) along the line x = lane until z reaches stop; jumps once
// on the ground past each of jumpAt; switches colour to the wanted one (red?)
// at each mark.
struct Run
{
    float lane, stop;
    std::vector<float> jumpAt;
    std::vector<std::pair<float, bool>> colourAt;
    int budget;
};

Step RunAlong(Playthrough& p, float lane, float stop, std::vector<float> jumpAt,
              std::vector<std::pair<float, bool>> colourAt = {})
{
    const Run run{lane, stop, std::move(jumpAt), std::move(colourAt), 300};
    char name[64];
    std::snprintf(name, sizeof name, "run to z %.1f", run.stop);
    auto jumped = std::make_shared<std::size_t>(0);
    auto switched = std::make_shared<std::size_t>(0);
    return {name, run.budget,
            [&p, run, jumped, switched]
            {
                if (!p.Playing())
                    return false;
                const float dx = run.lane - p.position.x;
                p.Hold(true, dx<-0.15f, false, dx> 0.15f);
                if (*jumped < run.jumpAt.size() && p.position.z >= run.jumpAt[*jumped] && p.Grounded())
                {
                    ++*jumped;
                    p.Tap(SDL_SCANCODE_SPACE);
                }
                if (*switched < run.colourAt.size() && p.position.z >= run.colourAt[*switched].first)
                {
                    if (p.IsRed() != run.colourAt[*switched].second)
                        p.Tap(SDL_SCANCODE_E);
                    ++*switched;
                }
                return p.position.z >= run.stop;
            }};
}

Step RunAlong(Playthrough& p, float lane, float stop, float jumpAt = 1e9f,
              std::vector<std::pair<float, bool>> colourAt = {})
{
    return RunAlong(p, lane, stop, std::vector<float>{jumpAt}, std::move(colourAt));
}

// Presses E and waits until the game state has the colour.
Step SwitchTo(Playthrough& p, bool red)
{
    return {red ? "switch to red" : "switch to blue", 15,
            [&p, red, pressed = std::make_shared<bool>(false)]
            {
                p.ReleaseAll();
                if (!*pressed)
                {
                    *pressed = true;
                    p.Tap(SDL_SCANCODE_E);
                }
                return p.IsRed() == red;
            }};
}

// Runs into a wall of the player's colour: the player stops in front of it.
Step BlockedBy(Playthrough& p, float wallZ)
{
    return {"stopped by the wall", 90,
            [&p, wallZ, since = std::make_shared<int>(-1)]
            {
                p.Hold(true, false, false, false);
                if (p.position.z > wallZ - 0.3f)
                {
                    p.Fail("passed a wall of its own colour");
                    return false;
                }
                if (p.position.z < wallZ - 1.0f)
                    return false;
                if (*since < 0)
                    *since = p.frame;
                return p.frame - *since > 15;
            }};
}

// Stops in front of the wall of the player's colour at wallZ, then takes
// the colour (red?) that passes it.
void SwitchAtWall(Playthrough& p, std::vector<Step>& steps, float wallZ, bool red)
{
    steps.push_back(BlockedBy(p, wallZ));
    steps.push_back(SwitchTo(p, red));
}

// Captures the next frame's image, then checks it.
Step Look(Playthrough& p, std::string name, std::function<void()> check)
{
    return {"look: " + name, 5,
            [&p, check, asked = std::make_shared<bool>(false)]
            {
                p.ReleaseAll();
                if (!*asked)
                {
                    *asked = true;
                    g_Frame.Want();
                    return false;
                }
                if (!g_Frame.taken)
                    return false;
                check();
                return true;
            }};
}

// Where a child of the heads-up display stands on the screen (x).
int HudX(const Playthrough& p, const wchar_t* name)
{
    if (const GameObject* pHud = FindRoot(*p.pScene, L"Hud"))
        for (const GameObject* pChild : pHud->GetChildren())
            if (pChild->GetName() == name)
                return static_cast<int>(pChild->GetTransform()->GetWorldPosition().x);
    return -1000;
}

// The heads-up display: heart and coin icons, the dark panel behind them,
// the labels that say what is counted, and white digits after them.
void ExpectHud(Playthrough& p)
{
    const Rgb heart = PixelAt(52, 48), coin = PixelAt(52, 98), panel = PixelAt(190, 72);
    p.Expect(heart.r > 150 && heart.g < 110 && heart.b < 120, "the lives icon is a red heart");
    p.Expect(coin.r > 150 && coin.g > 110 && coin.b < 110, "the points icon is a gold coin");
    p.Expect(panel.r < 90 && panel.g < 90 && panel.b < 110, "the panel behind the counters is dark");
    p.Expect(BrightPixels(84, 34, 120, 60, 140) > 20, "the lives label is written");
    p.Expect(BrightPixels(84, 86, 120, 112, 140) > 20, "the points label is written");
    const int lives = HudX(p, L"LivesText"), points = HudX(p, L"PointsText");
    p.Expect(lives > 130 && BrightPixels(lives - 2, 34, lives + 30, 60, 140) > 20, "the lives count is written");
    p.Expect(points > 130 && BrightPixels(points - 2, 86, points + 30, 112, 140) > 20, "the points count is written");
}

// The post effects the level's file turned on, as the scene chains them
// (the capture of this test aside).
void ExpectEffects(Playthrough& p, int blooms, int scanlines, int aberrations)
{
    int found[3] = {0, 0, 0};
    for (const IPostProcessingMaterial* pEffect : p.pScene->GetPostProcessingEffects())
    {
        if (!pEffect->IsEnabled())
            continue;
        found[0] += dynamic_cast<const PostBloom*>(pEffect) != nullptr;
        found[1] += dynamic_cast<const PostScanline*>(pEffect) != nullptr;
        found[2] += dynamic_cast<const PostVHSAberation*>(pEffect) != nullptr;
    }
    p.Expect(found[0] == blooms && found[1] == scanlines && found[2] == aberrations, "the level's post effects");
}

// A new level with its lives, seen once its player stands on the start:
// the heads-up display, the post effects its file turns on, and what else
// the view shows (look).
void Enter(Playthrough& p, std::vector<Step>& steps, const char* level, const char* view, int blooms, int scanlines,
           int aberrations, std::function<void()> look = {})
{
    steps.push_back(Arrive(p, level, 3));
    steps.push_back(Look(p, view,
                         [&p, blooms, scanlines, aberrations, look]
                         {
                             ExpectHud(p);
                             ExpectEffects(p, blooms, scanlines, aberrations);
                             if (look)
                                 look();
                         }));
}

// Buttons are slate-blue bars (amber while pointed at) with a light label.
void ExpectButton(Playthrough& p, int x, int y, const char* what)
{
    int face = 0;
    for (int py = y - 20; py < y + 20; ++py)
        for (int px = x - 100; px < x + 100; ++px)
        {
            const Rgb c = PixelAt(px, py);
            face += (c.b > c.r + 25 && c.b > 60 && c.b < 140) || (c.r > c.b + 40 && c.r > 80 && c.r < 160);
        }
    p.Expect(face > 3000 && BrightPixels(x - 60, y - 12, x + 60, y + 12, 180) > 60,
             std::string("the ") + what + " button shows");
}

// Scanlines make neighbouring rows differ in brightness all over the
// screen: the mean difference between neighbouring rows of a strip of sky
// (the top right corner, above every level), as a share of its brightness.
float RowContrast()
{
    const int x0 = 1150, x1 = 1270, y0 = 5, y1 = 60;
    float difference = 0.0f, brightness = 1.0f;
    for (int y = y0; y + 1 < y1; ++y)
    {
        float a = 0, b = 0;
        for (int x = x0; x < x1; ++x)
        {
            const Rgb p = PixelAt(x, y), q = PixelAt(x, y + 1);
            a += static_cast<float>(p.r + p.g + p.b);
            b += static_cast<float>(q.r + q.g + q.b);
        }
        difference += std::fabs(a - b);
        brightness += a;
    }
    return difference / brightness;
}

void Click(Playthrough& p, std::vector<Step>& steps, std::string name, int x, int y)
{
    // The cursor goes there first; the button tests the hover in the frame
    // the press arrives.
    steps.push_back(Frames(p, "point at " + name, 6, [x, y] { PushMouse(x, y, 0); }));
    steps.push_back(Action("press " + name, [x, y] { PushMouse(x, y, 1); }));
    steps.push_back(Action("release " + name, [x, y] { PushMouse(x, y, -1); }));
}

const GameObject* Root(const Playthrough& p, const wchar_t* name) { return FindRoot(*p.pScene, name); }

float PlayerSpawnPointZ(const Playthrough& p)
{
    if (!p.pState || !p.pState->PlayerSpawner.IsValid() || !p.pState->PlayerSpawner->RespawnPoint.IsValid())
        return -1e9f;
    return p.pState->PlayerSpawner->RespawnPoint->GetWorldPosition().z;
}

bool RespawnsAt(const Playthrough& p, float z) { return std::fabs(PlayerSpawnPointZ(p) - z) < 0.1f; }

void ExpectRespawnAtStart(Playthrough& p, float startZ)
{
    p.Expect(RespawnsAt(p, startZ), "the respawn point stays at the start before the flag");
}

// Runs down the middle of the way past the flag at flagZ, which stands by
// the side: the line across the way moves the respawn point to the flag,
// and the flag, its lamp and a line on the screen show it.
void PassCheckpoint(Playthrough& p, std::vector<Step>& steps, float flagZ)
{
    steps.push_back(RunAlong(p, 0.0f, flagZ + 1.5f));
    steps.push_back(WaitUntil(p, "the checkpoint", 10, [&p, flagZ] { return RespawnsAt(p, flagZ); }));
    steps.push_back(Action(
        "the checkpoint's sign",
        [&p]
        {
            const GameObject* pFlag = Root(p, L"Checkpoint");
            bool turned = false;
            for (const GameObject* pChild : pFlag ? pFlag->GetChildren() : std::vector<GameObject*>{})
                turned |= pChild->GetName() == L"FlagTaken" && pChild->IsActive();
            p.Expect(turned, "the flag turns green");
            p.Expect(FindActiveRoot(*p.pScene, L"CheckpointReached") != nullptr, "a line says the checkpoint is taken");
        }));
}

// Runs to the edge of the start deck, steps up to the hazard at waitZ, waits
// until it lets the player through (wait), then runs past it to stopZ.
void RunPast(Playthrough& p, std::vector<Step>& steps, float deckZ, float waitZ, Step wait, float stopZ)
{
    steps.push_back(RunAlong(p, 0.0f, deckZ));
    steps.push_back(GoTo(p, 0.0f, waitZ, 0.3f));
    steps.push_back(std::move(wait));
    steps.push_back(RunAlong(p, 0.0f, stopZ));
}

// The goal: the banner shows and, two seconds later, the next level loads.
// From the banner on the player takes no input: W held on, Space and E
// pressed move it no further than its braking carries it, lift it from the
// ground nor change its colour.
void ReachGoal(Playthrough& p, std::vector<Step>& steps, float goalZ, const char* next)
{
    steps.push_back({"run into the goal", 300,
                     [&p, goalZ]
                     {
                         if (!p.Playing())
                             return false;
                         p.Hold(true, p.position.x > 0.15f, false, p.position.x < -0.15f);
                         if (p.position.z > goalZ + 0.5f)
                             p.Fail("ran past the goal");
                         return FindActiveRoot(*p.pScene, L"LevelComplete") != nullptr;
                     }});
    auto from = std::make_shared<XMFLOAT3>();
    auto red = std::make_shared<bool>(false);
    steps.push_back(Action("the goal reached",
                           [&p, from, red]
                           {
                               *from = p.position;
                               *red = p.IsRed();
                           }));
    steps.push_back({"keys after the goal", 40,
                     [&p, from, red, n = std::make_shared<int>(0), top = std::make_shared<float>(-1e9f)]
                     {
                         p.Hold(true, false, false, false);
                         *top = std::max(*top, p.position.y);
                         if (*n == 5)
                             p.Tap(SDL_SCANCODE_SPACE);
                         if (*n == 15)
                             p.Tap(SDL_SCANCODE_E);
                         if (++*n < 30)
                             return false;
                         p.Expect(p.pPlayer && std::fabs(p.position.z - from->z) < 1.0f &&
                                      std::fabs(p.position.x - from->x) < 1.0f,
                                  "the player takes no steering after the goal");
                         p.Expect(p.pPlayer && *top < from->y + 0.2f, "the player does not jump after the goal");
                         p.Expect(p.IsRed() == *red, "the player's colour stays after the goal");
                         return true;
                     }});
    steps.push_back(Look(p, "the banner",
                         [&p]
                         {
                             p.Expect(BrightPixels(560, 280, 720, 320, 150) > 40, "the banner's text shows");
                             ExpectHud(p);
                         }));
    if (next)
        steps.push_back(
            WaitUntil(p, std::string("load ") + next, 120, [&p, next] { return p.pScene->GetScenePath() == next; }));
}

// The laser gate rises and falls: go when it has just passed the top half
// on its way up.
Step WaitForGate(Playthrough& p)
{
    return WaitUntil(p, "the gate rises", 150,
                     [&p, last = std::make_shared<float>(0.0f)]
                     {
                         const GameObject* pGate = Root(p, L"LaserGate");
                         if (!pGate)
                             return false;
                         const float y = pGate->GetTransform()->GetWorldPosition().y;
                         const bool rising = y > *last;
                         *last = y;
                         return rising && y > 4.0f;
                     });
}

// The laser blinks: go the moment it goes off.
Step WaitForLaserOff(Playthrough& p)
{
    return WaitUntil(p, "the laser goes off", 150,
                     [&p, wasOn = std::make_shared<bool>(false)]
                     {
                         const GameObject* pLaser = Root(p, L"BlinkLaser");
                         if (!pLaser)
                             return false;
                         const bool on = pLaser->GetTransform()->GetWorldPosition().y > 0.0f;
                         const bool wentOff = *wasOn && !on;
                         *wasOn = on;
                         return wentOff;
                     });
}

// The run-up, the jump onto a bounce box and the landing on the ledge
// (its top at ledgeTop) that the bounce throws the player up to.
void BounceUp(Playthrough& p, std::vector<Step>& steps, float jumpAt, float stop, float ledgeTop)
{
    steps.push_back(RunAlong(p, 0.0f, stop, jumpAt));
    steps.push_back(Land(p, "on the ledge", 90));
    steps.push_back(Action("bounced",
                           [&p, ledgeTop]
                           {
                               p.Expect(p.highest > ledgeTop + 2.5f,
                                        "the bounce box threw the player higher than a jump");
                               p.Expect(p.position.y > ledgeTop + 0.5f, "the player stands on the ledge");
                           }));
}

// Walks to a coin; the points then read as given.
void Collect(Playthrough& p, std::vector<Step>& steps, float x, float z, unsigned int points)
{
    steps.push_back(GoTo(p, x, z));
    steps.push_back(Action("coin", [&p, points] { p.Expect(p.pState->Points == points, "the coin adds a point"); }));
}

std::vector<Step> Meadow(Playthrough& p)
{
    std::vector<Step> s;
    Enter(p, s, kLevel1, "the meadow", 0, 0, 0,
          [&p] { p.Expect(RowContrast() < 0.01f, "no scanlines on the first level"); });
    // The coins on the start field, then the jump over the gap (with the
    // coin above it): the player runs on from the last coin towards
    s.push_back(RunAlong(p, 0.0f, 4.0f));
    s.push_back(Action("three coins",
                       [&p]
                       {
                           p.Expect(p.pState->Points == 3, "three coins give three points");
                           ExpectRespawnAtStart(p, -7.0f);
                       }));
    // the gap and jumps well before its edge.
    s.push_back(RunAlong(p, 0.0f, 15.0f, 5.5f));
    s.push_back(Land(p, "across the gap", 60));
    s.push_back(Action("coin over the gap",
                       [&p]
                       {
                           p.Expect(p.position.z > 12.0f && p.position.y < 1.2f, "the jump crossed the gap");
                           p.Expect(p.pState->Points == 4, "the coin over the gap is taken in the jump");
                       }));
    // The checkpoint moves the respawn point; then a fall off the side.
    PassCheckpoint(p, s, 16.0f);
    s.push_back({"walk off the edge", 200,
                 [&p]
                 {
                     p.Hold(false, false, false, true);
                     return p.deaths == 1;
                 }});
    s.push_back(Action("a life lost", [&p] { p.Expect(p.pState->Lives == 2, "the fall cost a life"); }));
    s.push_back(Look(p, "after the fall", [&p] { ExpectHud(p); }));
    s.push_back(WaitUntil(p, "respawn at the checkpoint", 90, [&p] { return p.Playing() && p.Grounded(); }));
    s.push_back(Action("respawned",
                       [&p]
                       {
                           p.Expect(std::fabs(p.position.x) < 0.3f && std::fabs(p.position.z - 16.0f) < 0.3f,
                                    "the player comes back at the checkpoint, on the middle of the way");
                       }));
    // Two coins and the gem off the path.
    Visit(p, s, {{0.0f, 19.0f}, {3.0f, 22.0f}, {0.0f, 24.0f}});
    s.push_back(Action("gem and coins",
                       [&p]
                       {
                           p.Expect(p.pState->Lives == 3, "the gem gives the life back");
                           p.Expect(p.pState->Points == 6, "two more coins");
                       }));
    // Under the laser gate while it is up.
    s.push_back(WaitForGate(p));
    // The blue wall stops a blue player and lets a red one through; the red
    // bridge holds a red player.
    SwitchAtWall(p, s, 28.7f, true);
    s.push_back(Look(p, "red", [&p] { ExpectHud(p); }));
    s.push_back(RunAlong(p, 0.0f, 43.5f));
    s.push_back(Action("across the red bridge",
                       [&p]
                       {
                           p.Expect(p.position.y > 0.8f, "the red bridge held the red player");
                           p.Expect(p.deaths == 1, "the laser gate was passed alive");
                           p.Expect(p.pState->Points == 8, "the bridge's two coins");
                       }));
    // The red wall sends the player back to blue; then the bounce box.
    // A late jump carries the player over the bounce box into the ledge's
    // face, and down onto the box.
    SwitchAtWall(p, s, 45.7f, false);
    BounceUp(p, s, 49.5f, 58.0f, 5.0f);
    Collect(p, s, 0.0f, 60.0f, 9);
    ReachGoal(p, s, 67.0f, kLevel2);
    return s;
}

std::vector<Step> NightLab(Playthrough& p)
{
    std::vector<Step> s;
    Enter(p, s, kLevel2, "the night lab", 1, 0, 0);
    RunPast(p, s, 9.0f, 14.5f, WaitForGate(p), 21.0f);
    s.push_back(Action("past the gate",
                       [&p]
                       {
                           p.Expect(p.deaths == 0, "the gate was passed alive");
                           ExpectRespawnAtStart(p, -3.0f);
                           p.Expect(p.pState->Points == 2, "the two coins on the start deck");
                       }));
    PassCheckpoint(p, s, 28.0f);
    s.push_back(GoTo(p, 3.0f, 32.0f));
    s.push_back(WaitUntil(p, "the door opens", 10,
                          [&p]
                          {
                              const GameObject* pDoor = Root(p, L"Door");
                              return pDoor && pDoor->GetTransform()->GetWorldPosition().y < 0.0f;
                          }));
    // The stones alternate red and blue with gaps between them: red before
    // the first, then a jump to each next one with the switch made in the
    // air.
    s.push_back(GoTo(p, 0.0f, 35.0f));
    s.push_back(RunAlong(p, 0.0f, 63.5f, {41.0f, 47.5f, 54.0f},
                         {{37.0f, true}, {42.0f, false}, {48.5f, true}, {55.0f, false}}));
    s.push_back(Action("over the stones",
                       [&p]
                       {
                           p.Expect(p.deaths == 0 && p.position.y > 0.8f, "every stone held the player");
                           p.Expect(p.pState->Points == 4, "the stones' two coins");
                       }));
    s.push_back(GoTo(p, -3.5f, 65.0f));
    s.push_back(Action("gem", [&p] { p.Expect(p.pState->Lives == 4, "the gem adds a life"); }));
    s.push_back(GoTo(p, 0.0f, 63.5f, 0.3f));
    BounceUp(p, s, 64.9f, 76.5f, 6.0f);
    Collect(p, s, 0.0f, 77.5f, 5);
    ReachGoal(p, s, 83.5f, kLevel3);
    return s;
}

std::vector<Step> Arcade(Playthrough& p)
{
    std::vector<Step> s;
    Enter(p, s, kLevel3, "the arcade", 0, 1, 1, [&p] { p.Expect(RowContrast() > 0.04f, "scanlines over the arcade"); });
    RunPast(p, s, 8.0f, 11.0f, WaitForLaserOff(p), 19.5f);
    s.push_back(Action("past the laser",
                       [&p]
                       {
                           p.Expect(p.deaths == 0, "the laser was passed while off");
                           ExpectRespawnAtStart(p, -3.0f);
                       }));
    PassCheckpoint(p, s, 22.0f);
    Visit(p, s, {{0.0f, 25.0f}, {3.0f, 27.0f}, {0.0f, 29.0f}});
    s.push_back(Action("hall",
                       [&p]
                       {
                           p.Expect(p.pState->Lives == 4, "the gem adds a life");
                           p.Expect(p.pState->Points == 4, "four coins so far");
                       }));
    // Red bridge, a jump, blue bridge: the switch is made in the air.
    s.push_back(GoTo(p, 0.0f, 30.0f, 0.3f));
    s.push_back(RunAlong(p, 0.0f, 46.0f, 39.2f, {{31.5f, true}, {40.3f, false}}));
    s.push_back(Land(p, "on the blue bridge", 60));
    s.push_back(Action("switched in the air",
                       [&p]
                       {
                           p.Expect(!p.IsRed() && p.position.z > 43.0f && p.position.y > 0.8f,
                                    "the blue bridge holds the blue player");
                           p.Expect(p.pState->Points == 5, "the coin over the gap");
                       }));
    SwitchAtWall(p, s, 53.7f, true);
    BounceUp(p, s, 54.6f, 64.0f, 5.0f);
    Collect(p, s, 0.0f, 67.0f, 6);
    ReachGoal(p, s, 73.0f, nullptr);
    // The ending: the game stands still, the points are shown, the mouse is
    // free; Play again starts over.
    s.push_back(WaitUntil(p, "the ending", 90, [&p] { return FindActiveRoot(*p.pScene, L"Ending") != nullptr; }));
    s.push_back(WaitUntil(p, "the game stands still", 5, [&p] { return p.pState->IsPaused; }));
    s.push_back(Action("the points",
                       [&p]
                       {
                           const GameObject* pEnding = Root(p, L"Ending");
                           std::wstring shown;
                           for (const GameObject* pChild : pEnding->GetChildren())
                               if (pChild->GetName() == L"EndingPoints")
                                   shown = pChild->GetComponent<TextComponent>()->GetText();
                           p.Expect(shown == L"6", "the ending shows the level's points");
                       }));
    s.push_back(Look(p, "the ending",
                     [&p]
                     {
                         ExpectButton(p, 640, 370, "Play again");
                         ExpectButton(p, 640, 450, "Quit");
                     }));
    Click(p, s, "Play again", 640, 370);
    return s;
}

// Back on the first level: Esc pauses, Esc again goes on, Esc once more and
// the Quit button ends the game.
std::vector<Step> PauseAndQuit(Playthrough& p)
{
    std::vector<Step> s;
    s.push_back(Arrive(p, kLevel1, 3));
    s.push_back(Action("Esc", [&p] { p.Tap(SDL_SCANCODE_ESCAPE); }));
    s.push_back(WaitUntil(p, "paused", 10,
                          [&p] { return p.pState->IsPaused && FindActiveRoot(*p.pScene, L"PauseMenu") != nullptr; }));
    s.push_back(Look(p, "the pause menu",
                     [&p]
                     {
                         ExpectButton(p, 640, 320, "Resume");
                         ExpectButton(p, 640, 400, "Quit");
                     }));
    s.push_back(Frames(p, "a moment", 7));
    s.push_back(Action("Esc again", [&p] { p.Tap(SDL_SCANCODE_ESCAPE); }));
    s.push_back(
        WaitUntil(p, "going on", 10, [&p] { return !p.pState->IsPaused && !FindActiveRoot(*p.pScene, L"PauseMenu"); }));
    s.push_back(Frames(p, "still going", 11,
                       [&p] { p.Expect(!p.pState->IsPaused, "the resuming press does not pause again"); }));
    s.push_back(Action("Esc to pause", [&p] { p.Tap(SDL_SCANCODE_ESCAPE); }));
    s.push_back(WaitUntil(p, "paused again", 10, [&p] { return FindActiveRoot(*p.pScene, L"PauseMenu") != nullptr; }));
    Click(p, s, "Quit", 640, 400);
    return s;
}
}

TEST(Playthrough, FromTheFirstLevelToTheEndingAndQuit)
{
    Playthrough p;
    for (auto* part : {&Meadow, &NightLab, &Arcade, &PauseAndQuit})
        for (Step& step : part(p))
            p.steps.push_back(std::move(step));
    LogCapture log;
    RegisterBootScript(kLevel1, [&p](int frame) { p.Tick(frame); });
    const GameScene::TimerSourceOverride timer(&Clock, 1000000);
    GameRandom::Seed(1);
    MainGame* pGame = new MainGame(BootLevel);
    EXPECT_EQ(gamerun::RunScripted(*pGame, 9200), 0);
    ScriptComponent::Script = nullptr;
    const std::vector<std::wstring> problems = levels::Problems(log.Lines());
    delete pGame;

    for (const std::string& failure : p.failures)
        ADD_FAILURE() << failure;
    EXPECT_TRUE(p.finished && p.current == p.steps.size())
        << "stopped at step " << p.current << " of " << p.steps.size() << ": "
        << (p.current < p.steps.size() ? p.steps[p.current].name : std::string("-"));
    EXPECT_TRUE(problems.empty()) << levels::Narrow(problems);
}

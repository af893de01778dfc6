// The game's window as a player and a window manager treat it: taps shorter
// than a frame, leaving the window, minimising it, sizes from 1 x 1 to
// 8000 x 8000 and full screen, all on the shipped first level in the real
// window of an X server of this program's own.
#include "engine/app/GameScene.h"
#include "engine/core/AppSettings.h"
#include "engine/graphics/RenderTarget.h"
#include "gameplay/components/CameraRotationComponent.h"
#include "gameplay/components/CharacterComponent.h"
#include "gameplay/components/GameState.h"
#include "main/MainGame.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/gpu/GpuSwapChain.h"
#include "tests/player/OwnXServer.h"
#include "tests/player/WindowedPlay.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The shipped first level that every test here plays.
constexpr const char* kMeadow = "Resources/Scenes/Startup.json";

// Each string becomes a non-fatal failure, so a run reports every failure it collected, not only
// the first.
void Expect(const std::vector<std::string>& failures)
{
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

void StartServer()
{
    std::string why;
    ASSERT_TRUE(OwnXServer::Start(why)) << why;
}

// The player's world height, or 0 when the level has no player; callers check for the player
// separately.
float Height(const WindowedPlay& play)
{
    const CharacterComponent* pPlayer = play.Player();
    return pPlayer ? pPlayer->GetGameObject()->GetTransform()->GetWorldPosition().y : 0.0f;
}

// How many times the swap chain has presented; an unchanged count across frames means nothing was
// drawn.
std::uint64_t Presents(WindowedPlay& play) { return play.Game().GetSwapChain()->PresentCount(); }

struct Angles
{
    float yaw = 0.0f, pitch = 0.0f;
    // Defaulted equality compares both angles exactly, so any turn, however small, counts as a
    // change.
    bool operator==(const Angles&) const = default;
};

Angles View(const WindowedPlay& play)
{
    const CameraRotationComponent* pRotation = play.Rotation();
    return pRotation ? Angles{pRotation->HRotation, pRotation->VRotation} : Angles{};
}

std::string Said(const Angles& a) { return "yaw " + std::to_string(a.yaw) + ", pitch " + std::to_string(a.pitch); }

// Where the picture of the settings' size lies in a window of another size:
// as large as fits, its shape kept, centred.
struct Fit
{
    double scale;
    int x, y, width, height;
};

// Scales 1280 x 720 by the smaller of the two ratios and centres the result. For 800 x 800: scale
// min(0.625, 1.11) = 0.625, picture 800 x 450 at offset (0, 175), with 175 rows of bar above and
// below. For 1920 x 1080 the scale is 1.5 and there are no bars.
Fit FitOf(int width, int height)
{
    const double scale = std::min(width / 1280.0, height / 720.0);
    const int w = static_cast<int>(std::lround(1280 * scale));
    const int h = static_cast<int>(std::lround(720 * scale));
    return {scale, (width - w) / 2, (height - h) / 2, w, h};
}

// The screen's picture of the window against the back buffer it showed,
// scaled: black outside the fitted picture, the back buffer's colours
// (sampled between texels as a scaling filter does) inside it.
void CompareWithBackBuffer(WindowedPlay& play, int width, int height, const std::string& size)
{
    std::vector<std::uint8_t> screen;
    int shownWidth = 0, shownHeight = 0;
    // The screen capture has three bytes per pixel and must already be the window's size; the back
    // buffer is read as four bytes per texel at exactly 1280 x 720.
    ASSERT_TRUE(play.Keeper().Read(screen, shownWidth, shownHeight));
    ASSERT_EQ(shownWidth, width) << size;
    ASSERT_EQ(shownHeight, height) << size;
    std::vector<std::uint8_t> back;
    ASSERT_EQ(GpuReadTexture(play.Game().GetDeviceContext(), play.Game().GetDefaultRenderTarget()->GetColorTexture(), 0,
                             0, back),
              S_OK);
    ASSERT_EQ(back.size(), 1280u * 720u * 4u);
    // Coordinates off the back buffer are clamped to its edge, so samples beside the border still
    // read a texel.
    auto texel = [&back](int x, int y, int c)
    {
        x = std::clamp(x, 0, 1279);
        y = std::clamp(y, 0, 719);
        return static_cast<double>(back[(static_cast<std::size_t>(y) * 1280 + x) * 4 + c]);
    };
    auto shown = [&](int x, int y, int c)
    { return static_cast<int>(screen[(static_cast<std::size_t>(y) * width + x) * 3 + c]); };

    const Fit fit = FitOf(width, height);
    int barPixels = 0, litBars = 0, samples = 0, misses = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Outside the fitted rectangle a pixel counts as lit if any of its three channels is
            // above zero.
            const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
            if (!inside)
            {
                ++barPixels;
                litBars += shown(x, y, 0) + shown(x, y, 1) + shown(x, y, 2) > 0;
                continue;
            }
            // A grid of samples, clear of the picture's own edges.
            if (x % 5 != 0 || y % 5 != 0 || x < fit.x + 2 || y < fit.y + 2 || x >= fit.x + fit.width - 2 ||
                y >= fit.y + fit.height - 2)
                continue;
            // Maps the pixel's centre back into texel space, then blends the four surrounding
            // texels bilinearly. For 800 x 800 and pixel (10, 200): u = 10.5 / 0.625 - 0.5 = 16.3
            // and v = (200.5 - 175) / 0.625 - 0.5 = 40.3, blending columns 16 and 17 by 0.7 and
            // 0.3, and rows 40 and 41 likewise.
            const double u = (x + 0.5 - fit.x) / fit.scale - 0.5;
            const double v = (y + 0.5 - fit.y) / fit.scale - 0.5;
            const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
            const double fu = u - u0, fv = v - v0;
            bool near = true;
            for (int c = 0; c < 3; ++c)
            {
                const double expected = (texel(u0, v0, c) * (1 - fu) + texel(u0 + 1, v0, c) * fu) * (1 - fv) +
                                        (texel(u0, v0 + 1, c) * (1 - fu) + texel(u0 + 1, v0 + 1, c) * fu) * fv;
                // Every channel must lie within 12 of 255 of the blend for the sample to count as
                // near.
                near = near && std::abs(shown(x, y, c) - expected) <= 12.0;
            }
            ++samples;
            misses += !near;
        }
    EXPECT_EQ(litBars, 0) << size << ": of " << barPixels << " pixels of the bars";
    // At least 1000 grid samples must be taken, and fewer than one in 50 may miss; at 800 x 800
    // the grid holds about 160 x 90 points.
    ASSERT_GT(samples, 1000) << size;
    EXPECT_LT(misses, samples / 50) << size << ": pixels unlike the back buffer, of " << samples;
}
}

// Space and E pressed for 5 ms while the game runs 10 frames a second: both
// taps fall between two frames, and each acts once.
TEST(GameWindow, TapsShorterThanAFrameJumpAndSwitchTheColour)
{
    StartServer();
    float standing = 0.0f, highest = 0.0f;
    bool redBefore = false, redAfter = false;
    Expect(WindowedPlay::Run(kMeadow, 10,
                             [&](WindowedPlay& play, int t)
                             {
                                 if (!play.Player() || !play.State())
                                     return play.Fail("the player or the game state is gone");
                                 // Raised every frame before the switch, so it keeps the peak of
                                 // the jump over all frames after the tap.
                                 highest = std::max(highest, Height(play));
                                 switch (t)
                                 {
                                 case 0:
                                     // Frame 0 resets both to the standing height, discarding
                                     // anything seen before the tap.
                                     standing = highest = Height(play);
                                     play.Hand().Key("space", true);
                                     SDL_Delay(5);
                                     play.Hand().Key("space", false);
                                     break;
                                 case 12:
                                     // The colour is read on the tap's frame and two frames later,
                                     // then compared again at frame 16, so a single tap that
                                     // toggles twice is caught.
                                     redBefore = play.State()->IsRed;
                                     play.Hand().Key("e", true);
                                     SDL_Delay(5);
                                     play.Hand().Key("e", false);
                                     break;
                                 case 14: redAfter = play.State()->IsRed; break;
                                 case 16:
                                     play.Check(play.State()->IsRed == redAfter, "one tap switched more than once");
                                     play.Quit();
                                     break;
                                 default: break;
                                 }
                             }));
    // 10 units/s against 20 units/s²: 2.5 units up.
    EXPECT_GT(highest - standing, 2.0f) << "the tap of Space jumped";
    EXPECT_NE(redAfter, redBefore) << "the tap of E switched the colour";
}

// Leaving the window pauses the game with its menu and frees the mouse;
// coming back, it stays paused until the player goes on.
TEST(GameWindow, LosingTheFocusPausesWithTheMenu)
{
    StartServer();
    Expect(WindowedPlay::Run(
        kMeadow, 60,
        [&](WindowedPlay& play, int t)
        {
            if (!play.State())
                return play.Fail("the game state is gone");
            switch (t)
            {
            // The focus goes at frame 0; frame 3 finds the game paused with its menu and a visible
            // cursor and gives the focus back, and frame 8 finds it still paused.
            case 0:
                play.Check(!play.State()->IsPaused && !play.IsActive(L"PauseMenu"), "paused before the focus went");
                play.Hand().Focus(false);
                break;
            case 3:
            case 8:
                play.Check(play.State()->IsPaused, "not paused without the focus, frame " + std::to_string(t));
                play.Check(play.IsActive(L"PauseMenu"), "no pause menu, frame " + std::to_string(t));
                play.Check(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE, "the cursor is still hidden");
                if (t == 3)
                    play.Hand().Focus(true);
                break;
            // Press and release fall on separate frames; frame 16 then expects both the pause and
            // the menu to be gone.
            case 9: play.Hand().Key("Escape", true); break;
            case 10: play.Hand().Key("Escape", false); break;
            case 16:
                play.Check(!play.State()->IsPaused && !play.IsActive(L"PauseMenu"), "Escape did not go on");
                play.Quit();
                break;
            default: break;
            }
        }));
}

// Minimised, the game draws nothing, waits between its frames and stands
// still; restored and resumed, the view is where it was, wherever the
// pointer went meanwhile.
TEST(GameWindow, MinimisedItDrawsNothingAndRestoredTheViewStays)
{
    StartServer();
    Angles before;
    std::uint64_t presents = 0;
    std::uint64_t minimisedAt = 0;
    Expect(WindowedPlay::Run(
        kMeadow, 60,
        [&](WindowedPlay& play, int t)
        {
            if (!play.State() || !play.Rotation())
                return play.Fail("the game state or the camera is gone");
            if (t == 0)
            {
                before = View(play);
                play.Keeper().Minimise();
            }
            else if (t == 2)
            {
                // Presents are counted from frame 2, two frames after the minimise, and must stay
                // unchanged through frame 12 while the game stays paused.
                presents = Presents(play);
                minimisedAt = SDL_GetTicks64();
            }
            else if (t > 2 && t <= 12)
            {
                play.Check(Presents(play) == presents, "drew while minimised, frame " + std::to_string(t));
                play.Check(play.State()->IsPaused, "ran on while minimised");
            }
            if (t == 12)
            {
                // Ten frames that each waited for the window system.
                const std::uint64_t waited = SDL_GetTicks64() - minimisedAt;
                // 800 ms for ten frames is 80 ms or more per frame, far beyond a frame at the 60
                // frames a second this run asks for.
                play.Check(waited >= 800, "ten minimised frames took only " + std::to_string(waited) + " ms");
                int x = 0, y = 0;
                // The pointer moves to window point (30, 40) before the restore, so a pointer jump
                // while restored must not turn the camera.
                play.ScreenPoint(30, 40, x, y);
                play.Hand().MovePointerTo(x, y);
                play.Keeper().Restore();
                play.Hand().Focus(true);
            }
            // The restore does not end the pause: the menu is still up at frame 16, and Escape on
            // frames 16 and 17 resumes.
            if (t == 16)
            {
                play.Check(Presents(play) > presents, "draws nothing once restored");
                play.Check(play.IsActive(L"PauseMenu") && play.State()->IsPaused,
                           "the restore ended the pause the focus loss made");
                play.Hand().Key("Escape", true);
            }
            if (t == 17)
                play.Hand().Key("Escape", false);
            // From frame 12 to 40 the view must equal, exactly, the one taken before minimising.
            if (t >= 12 && t <= 40 && !(View(play) == before))
                return play.Fail("the view turned after the restore, frame " + std::to_string(t) + ": " + Said(before) +
                                 " -> " + Said(View(play)));
            if (t == 40)
            {
                play.Check(!play.State()->IsPaused, "Escape did not go on");
                play.Quit();
            }
        }));
}

// The picture fills a window of another size with its shape kept, black
// bars where the shapes differ, and the pause menu's buttons answer where
// they are drawn.
TEST(GameWindow, AResizedWindowShowsThePictureScaledWithBars)
{
    StartServer();
    // Two shapes: 1920 x 1080 keeps 16:9 with no bars, and 800 x 800 gets bars above and below.
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{800, 800}})
    {
        const std::string size = std::to_string(width) + " x " + std::to_string(height);
        SCOPED_TRACE(size);
        Expect(WindowedPlay::Run(
            kMeadow, 60,
            [&, width = width, height = height](WindowedPlay& play, int t)
            {
                switch (t)
                {
                // At the screen's corner: the screen shows all of it.
                case 0: play.Keeper().Place(0, 0, width, height); break;
                case 5:
                {
                    // Frame 5 checks that the game's client area took the placed size before the
                    // pause menu is opened.
                    int w = 0, h = 0;
                    play.ClientSize(w, h);
                    play.Check(w == width && h == height,
                               "the window is " + std::to_string(w) + " x " + std::to_string(h));
                    play.Hand().Key("Escape", true);
                    break;
                }
                case 6: play.Hand().Key("Escape", false); break;
                case 10:
                {
                    const GameObject* pResume = FindChild(play.Root(L"PauseMenu"), L"ResumeButton");
                    if (!play.IsActive(L"PauseMenu") || !pResume)
                        return play.Fail("Escape did not open the pause menu");
                    // The button's middle, from the picture's pixels to the window's.
                    const XMFLOAT3& at = pResume->GetTransform()->GetWorldPosition();
                    // At 800 x 800, picture point (640, 360) maps to (0 + 400, 175 + 225) = (400,
                    // 400); ScreenPoint then turns that window point into the hand's screen point.
                    const Fit fit = FitOf(width, height);
                    int x = 0, y = 0;
                    play.ScreenPoint(fit.x + static_cast<int>(at.x * fit.scale),
                                     fit.y + static_cast<int>(at.y * fit.scale), x, y);
                    play.Hand().MovePointerTo(x, y);
                    break;
                }
                case 13: play.Hand().LeftButton(true); break;
                case 14: play.Hand().LeftButton(false); break;
                // Frame 18 expects the click to have resumed the game, then opens the menu again
                // with Escape before quitting at frame 24.
                case 18:
                    play.Check(!play.IsActive(L"PauseMenu") && !play.State()->IsPaused,
                               "a click on Resume where it is drawn did not go on");
                    play.Hand().Key("Escape", true);
                    break;
                case 19: play.Hand().Key("Escape", false); break;
                case 24: play.Quit(); break;
                default: break;
                }
            },
            [&, width = width, height = height](WindowedPlay& play)
            { CompareWithBackBuffer(play, width, height, size); }));
    }
}

// F11 and Alt+Enter take the window to full screen and back; the smallest
// and a very large window keep the game running, and the picture comes back
// as it was at the settings' size.
TEST(GameWindow, FullScreenAndBackAndHostileSizes)
{
    StartServer();
    int homeX = 0, homeY = 0;
    Expect(WindowedPlay::Run(
        kMeadow, 60,
        [&](WindowedPlay& play, int t)
        {
            int x = 0, y = 0, w = 0, h = 0;
            // Checks both what the window system reports for the window and the client size the
            // game sees, so the two cannot drift apart unnoticed.
            auto placed = [&](int wantX, int wantY, int wantW, int wantH, const std::string& what)
            {
                const bool known = play.Keeper().Geometry(x, y, w, h);
                play.Check(known && x == wantX && y == wantY && w == wantW && h == wantH,
                           what + ": the window is " + std::to_string(w) + " x " + std::to_string(h) + " at " +
                               std::to_string(x) + ", " + std::to_string(y));
                int clientW = 0, clientH = 0;
                play.ClientSize(clientW, clientH);
                play.Check(clientW == wantW && clientH == wantH, what + ": the game sees another size");
            };
            switch (t)
            {
            case 0:
                // The window's starting position is recorded so each return from full screen can
                // be checked against it.
                play.Keeper().Geometry(homeX, homeY, w, h);
                play.Hand().Key("F11", true);
                break;
            case 1: play.Hand().Key("F11", false); break;
            case 5:
                // Full screen is expected to cover 1920 x 1080 at the origin; leaving it must
                // restore 1280 x 720 at the recorded position.
                placed(0, 0, 1920, 1080, "F11");
                play.Hand().Key("F11", true);
                break;
            case 6: play.Hand().Key("F11", false); break;
            case 10:
                placed(homeX, homeY, 1280, 720, "F11 again");
                play.Hand().Key("Alt_L", true);
                play.Hand().Key("Return", true);
                break;
            case 11:
                // The keys are released in the reverse order of pressing, Return before Alt.
                play.Hand().Key("Return", false);
                play.Hand().Key("Alt_L", false);
                break;
            case 15:
                placed(0, 0, 1920, 1080, "Alt+Enter");
                play.Hand().Key("Alt_L", true);
                play.Hand().Key("Return", true);
                break;
            case 16:
                play.Hand().Key("Return", false);
                play.Hand().Key("Alt_L", false);
                break;
            case 20:
                placed(homeX, homeY, 1280, 720, "Alt+Enter again");
                // From 1 x 1 to 8000 x 8000 the window keeps its position, and the check below
                // every frame requires the player to survive both sizes.
                play.Keeper().Resize(1, 1);
                break;
            case 24: placed(homeX, homeY, 1, 1, "the smallest window"); break;
            case 26: play.Keeper().Resize(8000, 8000); break;
            case 30: placed(homeX, homeY, 8000, 8000, "a very large window"); break;
            case 32: play.Keeper().Resize(1280, 720); break;
            case 36: play.Quit(); break;
            default: break;
            }
            // Checked every frame, so the failure names the frame at which the player vanished.
            if (!play.Player())
                play.Fail("the player is gone at frame " + std::to_string(t));
        },
        [](WindowedPlay& play) { CompareWithBackBuffer(play, 1280, 720, "back at 1280 x 720"); }));
}

// F4 in the running game: the grid, the axes and the physics scene's lines
// are drawn only while debug drawing is on, which the level starts with off.
#include "engine/app/SceneManager.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/scene/BaseComponent.h"
#include "game/editor/EditorBase.h"
#include "game/registry/TypeRegistration.h"
#include "main/MainGame.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/GameRun.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// Ends the loop once the start-up reload (22nd update) is behind.
class QuitLaterComponent final : public BaseComponent
{
public:
    static inline int Frames = 0;
    void Update(const SceneContext&) override
    {
        if (++Frames == 30)
            PostQuitMessage(0);
    }
};

class QuitLaterEditor final : public EditorBase<QuitLaterComponent>
{
public:
    QuitLaterEditor(const std::string& name, QuitLaterComponent* pTarget) : EditorBase(name, pTarget) {}
    void DrawContents() override {}
};

LPARAM KeyUp() { return 1 | KEY_LPARAM_PREVIOUS_DOWN | KEY_LPARAM_RELEASED; }

struct FrameCounts
{
    int Grid = 0;    // light grey
    int Physics = 0; // the box's outline: any colour but the clear, grid and axis ones
};

// One more frame of the game, then its back buffer counted.
FrameCounts DrawAndCount(MainGame& game)
{
    game.GameLoop();
    std::vector<std::uint8_t> pixels;
    EXPECT_GE(GpuReadTexture(game.GetDeviceContext(), game.GetDefaultRenderTarget()->GetColorTexture(), 0, 0, pixels),
              0);
    auto near = [](const std::uint8_t* p, int r, int g, int b)
    { return std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8; };
    FrameCounts counts;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
    {
        const std::uint8_t* p = &pixels[i];
        if (near(p, 211, 211, 211))
            ++counts.Grid;
        else if (!near(p, 100, 149, 237) && !near(p, 139, 0, 0) && !near(p, 0, 100, 0) && !near(p, 0, 0, 139))
            ++counts.Physics;
    }
    return counts;
}
}

TEST(DebugDrawGame, F4TogglesGridAndPhysicsLines)
{
    TypeRegistration::Component<QuitLaterComponent, QuitLaterEditor>("TestScript");
    MainGame* pGame = new MainGame("tests/data/scenes/debugdraw.json");
    ASSERT_EQ(gamerun::RunScripted(*pGame, 200), 0);
    ASSERT_GE(QuitLaterComponent::Frames, 30);

    const FrameCounts off = DrawAndCount(*pGame);
    EXPECT_FALSE(DebugRenderer::IsEnabled()) << "the level starts with debug drawing off";
    EXPECT_EQ(off.Grid, 0);
    EXPECT_EQ(off.Physics, 0);

    EXPECT_EQ(TarnwickGame::WindowProcedure(pGame->GetWindowHandle(), WM_KEYUP, VK_F4, KeyUp()), 0);
    const FrameCounts on = DrawAndCount(*pGame);
    EXPECT_TRUE(DebugRenderer::IsEnabled());
    EXPECT_GT(on.Grid, 1000);
    EXPECT_GT(on.Physics, 20) << "the static box's outline";

    // Pressing without releasing does nothing; the release turns it off again.
    TarnwickGame::WindowProcedure(pGame->GetWindowHandle(), WM_KEYDOWN, VK_F4, 1);
    EXPECT_TRUE(DebugRenderer::IsEnabled());
    TarnwickGame::WindowProcedure(pGame->GetWindowHandle(), WM_KEYUP, VK_F4, KeyUp());
    const FrameCounts again = DrawAndCount(*pGame);
    EXPECT_EQ(again.Grid, 0);
    EXPECT_EQ(again.Physics, 0);
    delete pGame;
}

// The whole application running one scene: keys go into SDL's event queue,
// the window's pump hands them to the input layer, and the default free
// camera flies.
#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/app/TarnwickGame.h"
#include "engine/core/GameTimer.h"
#include "engine/core/InputManager.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundManager.h"
#include "platform/math/XMath.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/GameRun.h"
#include "tests/support/QueuedInput.h"

#include <SDL.h>
#include <functional>
#include <gtest/gtest.h>

using queuedinput::PushKey;

namespace
{
// 1000 counts per second, stepped by the scene: every frame lasts 0.1 s.
std::int64_t g_Now = 0;
std::int64_t Now() { return g_Now; }

class FlightScene final : public GameScene
{
public:
    explicit FlightScene(std::function<void(FlightScene&, int)> step) : GameScene(L"Flight"), m_Step(std::move(step)) {}

protected:
    void Initialize() override {}
    void Update() override
    {
        m_Step(*this, ++m_Frame);
        g_Now += 100;
    }
    void Draw() override {}

private:
    std::function<void(FlightScene&, int)> m_Step;
    int m_Frame = 0;
};

class FlightGame final : public TarnwickGame
{
public:
    explicit FlightGame(FlightScene* pScene) : m_pScene(pScene) {}

protected:
    void Initialize() override
    {
        SceneManager::GetInstance()->AddGameScene(m_pScene);
        SceneManager::GetInstance()->SetActiveGameScene(L"Flight");
    }

private:
    FlightScene* m_pScene;
};

XMFLOAT3 CameraPosition(FlightScene& scene)
{
    return scene.GetDefaultCamera()->GetGameObject()->GetTransform()->GetWorldPosition();
}
}

TEST(FreeCameraFlight, HoldingWFliesAlongTheView)
{
    const GameScene::TimerSourceOverride timer(&Now, 1000);
    WindowFlushMessages();
    XMFLOAT3 before, after;
    XMFLOAT4X4 view;
    int movingFrames = 0;
    auto* pScene = new FlightScene(
        [&](FlightScene& scene, int frame)
        {
            // Other tests' windows on the shared display may take the focus,
            // which disables input; this test is about the pump and the camera.
            InputManager::SetEnabled(true);
            // The camera moves in this frame's object pass exactly when the
            // manager saw W down in this frame's input update and time ran.
            const SceneContext& context = scene.GetSceneContext();
            if (frame > 2 && context.pInput->IsKeyboardKeyDown('W') && context.pGameTime->GetElapsed() > 0.0f)
                ++movingFrames;
            switch (frame)
            {
            case 2:
                before = CameraPosition(scene);
                PushKey(SDL_SCANCODE_W, true); // seen from frame 3 on
                break;
            case 12: PushKey(SDL_SCANCODE_W, false); break;
            case 16:
                after = CameraPosition(scene);
                view = scene.GetDefaultCamera()->GetView();
                PostQuitMessage(0);
                break;
            default: break;
            }
        });
    auto* pGame = new FlightGame(pScene);
    ASSERT_EQ(gamerun::RunScripted(*pGame, 200), S_OK);

    // W was down from frame 3 to frame 12 (fewer only if the display took
    // the focus before the first press arrived).
    EXPECT_GE(movingFrames, 8);
    EXPECT_LE(movingFrames, 10);
    // Each moving frame: 10 units/s x 0.1 s along the 30-degree-down view
    // (0, -0.5, 0.866) of the default camera at (0, 50, -80).
    const float distance = static_cast<float>(movingFrames);
    EXPECT_NEAR(before.x, 0.0f, 1e-4f);
    EXPECT_NEAR(before.y, 50.0f, 1e-4f);
    EXPECT_NEAR(before.z, -80.0f, 1e-4f);
    EXPECT_NEAR(after.x, 0.0f, 1e-4f);
    EXPECT_NEAR(after.y, 50.0f - 0.5f * distance, 1e-3f);
    EXPECT_NEAR(after.z, -80.0f + 0.8660254f * distance, 1e-3f);
    // The view follows: the eye maps to the view origin.
    XMFLOAT3 eye;
    XMStoreFloat3(&eye, XMVector3TransformCoord(XMLoadFloat3(&after), XMLoadFloat4x4(&view)));
    EXPECT_NEAR(eye.x, 0.0f, 1e-3f);
    EXPECT_NEAR(eye.y, 0.0f, 1e-3f);
    EXPECT_NEAR(eye.z, 0.0f, 1e-3f);

    delete pGame;
    // The scene's first update made the sound system; the frame's shutdown
    // does not own it yet.
    SoundManager::DestroyInstance();
    InputManager::SetEnabled(true);
}

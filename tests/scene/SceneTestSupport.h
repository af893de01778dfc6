/*
 * Helpers shared by the scene tests: a hand-stepped clock, a call log, recording component, object
 * and scene types that append "name.Method" to that log, and functions that build and release one
 * running scene. Fixtures call MakeRunningScene in SetUp and ReleaseScenes in TearDown. The log
 * and the Destroyed counter are function-local statics shared across tests, so tests clear or
 * reset them before comparing.
 */
#pragma once
// Scenes without a window: no device, a counter the test steps by hand.
#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/core/InputManager.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/sound/SoundManager.h"
#include "platform/input/InputState.h"
#include "platform/input/VirtualKeys.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scenetest
{
// Counts 1000 per second.
inline std::int64_t g_Now = 0;
inline std::int64_t Now() { return g_Now; }
// The cast truncates, so parts of a tick are lost: 0.0015 seconds adds 1 tick and 0.1 seconds adds
// 100.
inline void AdvanceSeconds(double seconds) { g_Now += static_cast<std::int64_t>(seconds * 1000.0); }

inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class RecordingComponent : public BaseComponent
{
public:
    // pDeleted is an optional counter that the destructor increments, which lets a test count
    // deletions after the component is gone.
    explicit RecordingComponent(std::string name, int* pDeleted = nullptr)
        : m_Name(std::move(name)), m_pDeleted(pDeleted)
    {
    }
    ~RecordingComponent() override
    {
        if (m_pDeleted)
            ++*m_pDeleted;
    }
    void Initialize(const SceneContext&) override { Log().push_back(m_Name + ".Initialize"); }
    void PostInitialize(const SceneContext&) override { Log().push_back(m_Name + ".PostInitialize"); }
    void Update(const SceneContext&) override { Log().push_back(m_Name + ".Update"); }
    void Draw(const SceneContext&) override { Log().push_back(m_Name + ".Draw"); }
    void PostDraw(const SceneContext&) override { Log().push_back(m_Name + ".PostDraw"); }
    // Only components log a shadow pass. RecordingObject has no such override.
    void DrawShadowMap(const SceneContext&) override { Log().push_back(m_Name + ".DrawShadowMap"); }

private:
    std::string m_Name;
    int* m_pDeleted;
};

class RecordingObject : public GameObject
{
public:
    explicit RecordingObject(std::string name) : m_Name(std::move(name)) {}
    void Initialize(const SceneContext&) override { Log().push_back(m_Name + ".Initialize"); }
    void PostInitialize(const SceneContext&) override { Log().push_back(m_Name + ".PostInitialize"); }
    void Update(const SceneContext&) override { Log().push_back(m_Name + ".Update"); }
    void Draw(const SceneContext&) override { Log().push_back(m_Name + ".Draw"); }
    void PostDraw(const SceneContext&) override { Log().push_back(m_Name + ".PostDraw"); }

private:
    std::string m_Name;
};

class TestScene : public GameScene
{
public:
    explicit TestScene(std::wstring name = L"Test") : GameScene(std::move(name)) {}
    ~TestScene() override { ++Destroyed(); }
    // Counts TestScene destructions across all tests, not per scene.
    static int& Destroyed()
    {
        static int count = 0;
        return count;
    }
    int activated = 0;
    int deactivated = 0;
    using GameScene::RemoveRoot;

protected:
    void Initialize() override { Log().push_back("scene.Initialize"); }
    void Update() override { Log().push_back("scene.Update"); }
    void Draw() override { Log().push_back("scene.Draw"); }
    void PostDraw() override { Log().push_back("scene.PostDraw"); }
    void SceneActivated() override { ++activated; }
    void SceneDeactivated() override { ++deactivated; }
};

// One initialised scene in the manager, with the stepped timer running.
inline TestScene* MakeRunningScene()
{
    // The scene's timer keeps reading Now after this function returns, which is why AdvanceSeconds
    // moves it later.
    const GameScene::TimerSourceOverride timer(&Now, 1000); // read as the scene initialises
    InputManager::ResetDeviceState();
    // Keys or device state left by an earlier test would otherwise move the free camera.
    InputClearKeys();
    auto* pScene = new TestScene();
    SceneManager::GetInstance()->AddGameScene(pScene);
    SceneManager::GetInstance()->Initialize(nullptr, nullptr, nullptr);
    SceneManager::GetInstance()->SetActiveGameScene(pScene->GetName());
    // The switch activates the scene and starts its timer. A scene that is only active, without a
    // switch, keeps a stopped timer.
    SceneManager::GetInstance()->SwitchPendingScene();
    // Clears the setup lines, such as scene.Initialize, so tests see only their own calls.
    Log().clear();
    return pScene;
}

// Scenes first (their objects may hold sounds), then the sound system the
// first update created.
inline void ReleaseScenes()
{
    // Release deletes every scene the manager holds.
    SceneManager::Release();
    SoundManager::DestroyInstance();
}
}

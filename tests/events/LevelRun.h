#pragma once
// A file scene read from a level file, run without a window: physics on, a
// clock stepped by hand in exact binary fractions of a second, keys written
// straight into the input layer.
#include "engine/app/SceneManager.h"
#include "engine/core/GameTimer.h"
#include "engine/core/InputManager.h"
#include "engine/physics/PhysxManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "game/scene/FileScene.h"
#include "main/RegisterGameTypes.h"
#include "platform/input/InputState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eventstest
{
inline std::int64_t g_Now = 0;
inline std::int64_t Now() { return g_Now; }
// Counter ticks per second: every step used here is a whole number of them.
constexpr std::int64_t TicksPerSecond = 1 << 20;

class LevelRun
{
public:
    explicit LevelRun(const std::string& path)
    {
        InputManager::ResetDeviceState();
        InputClearKeys();
        PhysxManager::GetInstance()->Init();
        RegisterGameTypes();
        m_pScene = new FileScene(L"FileScene", path);
        SceneManager* pManager = SceneManager::GetInstance();
        pManager->AddGameScene(m_pScene);
        pManager->Initialize(nullptr, nullptr, nullptr);
        m_pScene->GetSceneContext().pGameTime->Start();
    }
    ~LevelRun()
    {
        SceneManager::Release();
        InputClearKeys();
        InputManager::ForceMouseToCenter(false);
    }
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    FileScene& Scene() const { return *m_pScene; }
    GameTimer& Timer() const { return *m_pScene->GetSceneContext().pGameTime; }

    // Frames of seconds each (a power-of-two fraction keeps sums exact).
    void Frame(int count = 1, double seconds = 1.0 / 64.0)
    {
        for (int i = 0; i < count; ++i)
        {
            g_Now += static_cast<std::int64_t>(seconds * TicksPerSecond);
            SceneManager::GetInstance()->SwitchPendingScene();
            m_pScene->RootUpdate();
        }
    }

    // The first object of that name, searched depth first.
    GameObject* Find(const std::wstring& name) const
    {
        for (GameObject* pRoot : m_pScene->GetRoots())
            if (GameObject* pFound = Find(pRoot, name))
                return pFound;
        return nullptr;
    }

    int Count(const std::wstring& name) const
    {
        int count = 0;
        for (GameObject* pRoot : m_pScene->GetRoots())
            count += Count(pRoot, name);
        return count;
    }

    // Every object of the scene, roots and all below them.
    std::size_t CountObjects() const
    {
        std::size_t count = 0;
        for (const GameObject* pRoot : m_pScene->GetRoots())
            count += CountObjects(pRoot);
        return count;
    }

    template <typename T>
    T* Get(const std::wstring& name) const
    {
        GameObject* pObject = Find(name);
        return pObject ? pObject->GetComponent<T>() : nullptr;
    }

private:
    static GameObject* Find(GameObject* pObject, const std::wstring& name)
    {
        if (pObject->GetName() == name)
            return pObject;
        for (GameObject* pChild : pObject->GetChildren())
            if (GameObject* pFound = Find(pChild, name))
                return pFound;
        return nullptr;
    }
    static std::size_t CountObjects(const GameObject* pObject)
    {
        std::size_t count = 1;
        for (const GameObject* pChild : pObject->GetChildren())
            count += CountObjects(pChild);
        return count;
    }
    static int Count(const GameObject* pObject, const std::wstring& name)
    {
        int count = pObject->GetName() == name ? 1 : 0;
        for (const GameObject* pChild : pObject->GetChildren())
            count += Count(pChild, name);
        return count;
    }

    const GameScene::TimerSourceOverride m_Timer{&Now, TicksPerSecond};
    FileScene* m_pScene = nullptr;
};
}

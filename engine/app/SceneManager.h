#pragma once
#include <string>
#include <vector>

class GameScene;
class GpuDevice;
class GpuDeviceContext;
class TarnwickGame;

// Owns every scene, knows the active one and carries out a requested switch
// at the start of the next frame (SwitchPendingScene, run by the frame loop).
class SceneManager final
{
public:
    static SceneManager* GetInstance();
    // Deletes every scene in list order, then the manager (shutdown, tests).
    static void Release();

    // A scene already listed is ignored. The first scene becomes active
    // without a switch (its timer stays stopped). Once the manager is
    // initialised, a scene added is initialised at once.
    void AddGameScene(GameScene* pScene);
    // The first scene whose name matches exactly becomes pending; naming the
    // active scene re-runs its deactivation and activation.
    void SetActiveGameScene(const std::wstring& sceneName);
    // The scene after (before) the active one, wrapping around.
    void NextScene();
    void PreviousScene();

    void Initialize(TarnwickGame* pGame, GpuDevice* pDevice, GpuDeviceContext* pDeviceContext);
    void SwitchPendingScene();
    // The window became active or inactive (minimised, hidden): the active
    // scene's timer is held while it is inactive. Holding never starts a
    // timer: a game paused before or while the window was away stays paused.
    void WindowActivityChanged(bool active);

    GameScene* GetActiveScene() const { return m_pActiveScene; }
    GameScene* GetPendingScene() const { return m_pPendingScene; }
    const std::vector<GameScene*>& GetScenes() const { return m_pScenes; }
    bool IsInitialized() const { return m_IsInitialized; }
    TarnwickGame* GetGame() const { return m_pGame; }
    GpuDevice* GetDevice() const { return m_pDevice; }
    GpuDeviceContext* GetDeviceContext() const { return m_pDeviceContext; }

private:
    SceneManager() = default;
    ~SceneManager();

    std::vector<GameScene*> m_pScenes;
    bool m_IsInitialized = false;
    bool m_IsWindowActive = true;
    GameScene* m_pActiveScene = nullptr;
    GameScene* m_pPendingScene = nullptr;
    GpuDevice* m_pDevice = nullptr;
    GpuDeviceContext* m_pDeviceContext = nullptr;
    TarnwickGame* m_pGame = nullptr;

    static SceneManager* m_pInstance;
};

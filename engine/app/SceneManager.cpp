/*
 * Owns the scenes and the active-scene choice as a singleton. Requests from SetActiveGameScene,
 * NextScene and PreviousScene only set a pending scene; SwitchPendingScene applies it once per
 * frame, stopping the old scene's timer and starting the new one's. The window's activity is kept,
 * so a switch made while the window is away holds the new timer at once.
 */
#include "engine/app/SceneManager.h"

#include "engine/app/GameScene.h"
#include "engine/core/GameTimer.h"

#include <algorithm>

SceneManager* SceneManager::m_pInstance = nullptr;

SceneManager* SceneManager::GetInstance()
{
    // Made on first call; Release nulls it, so the next call makes a fresh manager.
    if (!m_pInstance)
        m_pInstance = new SceneManager();
    return m_pInstance;
}

void SceneManager::Release()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

SceneManager::~SceneManager()
{
    for (GameScene* pScene : m_pScenes)
        delete pScene;
}

void SceneManager::AddGameScene(GameScene* pScene)
{
    if (!pScene || std::find(m_pScenes.begin(), m_pScenes.end(), pScene) != m_pScenes.end())
        return;
    m_pScenes.push_back(pScene);
    // The first scene becomes active without SceneActivated or a started timer.
    if (!m_pActiveScene)
        m_pActiveScene = pScene;
    if (m_IsInitialized)
        pScene->RootInitialize(m_pDevice, m_pDeviceContext);
}

void SceneManager::SetActiveGameScene(const std::wstring& sceneName)
{
    const auto it = std::find_if(m_pScenes.begin(), m_pScenes.end(),
                                 [&](const GameScene* pScene) { return pScene->GetName() == sceneName; });
    // No match leaves any earlier pending scene in place.
    if (it != m_pScenes.end())
        m_pPendingScene = *it;
}

void SceneManager::NextScene()
{
    const auto it = std::find(m_pScenes.begin(), m_pScenes.end(), m_pActiveScene);
    // With no active scene listed, there is nothing to step from.
    if (it == m_pScenes.end())
        return;
    const auto next = it + 1;
    // Wraps: with three scenes and the third active, the first becomes pending; a single scene
    // names itself.
    m_pPendingScene = next == m_pScenes.end() ? m_pScenes.front() : *next;
}

void SceneManager::PreviousScene()
{
    const auto it = std::find(m_pScenes.begin(), m_pScenes.end(), m_pActiveScene);
    if (it == m_pScenes.end())
        return;
    m_pPendingScene = it == m_pScenes.begin() ? m_pScenes.back() : *(it - 1);
}

void SceneManager::Initialize(TarnwickGame* pGame, GpuDevice* pDevice, GpuDeviceContext* pDeviceContext)
{
    if (m_IsInitialized)
        return;
    m_pGame = pGame;
    m_pDevice = pDevice;
    m_pDeviceContext = pDeviceContext;
    for (std::size_t i = 0; i < m_pScenes.size(); ++i)
        m_pScenes[i]->RootInitialize(pDevice, pDeviceContext);
    m_IsInitialized = true;
}

void SceneManager::SwitchPendingScene()
{
    if (!m_pPendingScene)
        return;
    if (m_pActiveScene)
    {
        if (GameTimer* pTimer = m_pActiveScene->GetSceneContext().pGameTime)
        {
            pTimer->Stop();
            // The hold is dropped here, so the scene's next activation sets it from the window
            // state alone.
            pTimer->Hold(false);
        }
        m_pActiveScene->SceneDeactivated();
    }
    m_pActiveScene = m_pPendingScene;
    m_pPendingScene = nullptr;
    if (GameTimer* pTimer = m_pActiveScene->GetSceneContext().pGameTime)
    {
        pTimer->Start();
        pTimer->Hold(!m_IsWindowActive);
    }
    m_pActiveScene->SceneActivated();
}

void SceneManager::WindowActivityChanged(bool active)
{
    m_IsWindowActive = active;
    // Kept even without an active scene, for the next switch's Hold.
    if (!m_pActiveScene)
        return;
    if (GameTimer* pTimer = m_pActiveScene->GetSceneContext().pGameTime)
        pTimer->Hold(!active);
}

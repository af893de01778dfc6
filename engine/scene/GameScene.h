#pragma once
#include "engine/app/GameTimer.h"
#include "engine/scene/SceneContext.h"

#include <cstdint>

#include <string>
#include <vector>

class CameraComponent;
class FreeCamera;
class GameObject;
class IPostProcessingMaterial;
class PhysxProxy;
class PostScreenCopy;

// One level or screen: a forest of root objects, the scene's context (timer,
// input, materials, shadow maps), a default free camera and the physics
// proxy. RootUpdate and RootDraw fix the order of a frame's work.
class GameScene
{
public:
    explicit GameScene(std::wstring name);
    virtual ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Null stands for the default camera. Also becomes the context's camera
    // at once.
    virtual void SetActiveCamera(CameraComponent* pCamera);

    // Scene set, initialised at once (even before the scene itself is), then
    // appended to the roots. An object still attached elsewhere is detached
    // first.
    void AddChild(GameObject* pObject);
    // Queued: detached and deleted at the start of the next RootUpdate, once
    // however often it is queued. Until then it is updated and drawn.
    void RemoveChild(GameObject* pObject);

    // Owned from now on; initialised at once with the scene's context. An
    // effect already listed changes nothing.
    void AddPostProcessingEffect(IPostProcessingMaterial* pEffect);
    // The first occurrence leaves the list; the caller owns it again.
    void RemovePostProcessingEffect(IPostProcessingMaterial* pEffect);
    const std::vector<IPostProcessingMaterial*>& GetPostProcessingEffects() const { return m_pPostProcessingEffects; }

    void RootInitialize(GpuDevice* pDevice, GpuDeviceContext* pDeviceContext);
    void RootUpdate();
    void RootDraw();

    const SceneContext& GetSceneContext() const { return m_SceneContext; }
    SceneContext& GetSceneContext() { return m_SceneContext; }
    const std::wstring& GetName() const { return m_SceneName; }
    PhysxProxy* GetPhysxProxy() const { return m_pPhysxProxy; }
    CameraComponent* GetDefaultCamera() const { return m_pDefaultCamera; }
    CameraComponent* GetActiveCamera() const { return m_pActiveCamera; }
    bool IsInitialized() const { return m_IsInitialized; }
    const std::vector<GameObject*>& GetRoots() const { return m_pRoots; }
    bool IsQueuedForDeletion(const GameObject* pObject) const;

    // While one lives, timers of scenes initialised meanwhile read this
    // counter (frequency ticks a second; null: the performance counter); the
    // source it replaced comes back when it goes. Lets tests and scripted
    // runs step time exactly.
    class TimerSourceOverride
    {
    public:
        TimerSourceOverride(GameTimer::CounterSource source, std::int64_t frequency);
        ~TimerSourceOverride();
        TimerSourceOverride(const TimerSourceOverride&) = delete;
        TimerSourceOverride& operator=(const TimerSourceOverride&) = delete;

    private:
        GameTimer::CounterSource m_PreviousSource;
        std::int64_t m_PreviousFrequency;
    };

protected:
    friend class SceneManager;

    virtual void Initialize() = 0;
    // Every frame, before the objects update.
    virtual void Update() = 0;
    // Every frame, before the objects draw.
    virtual void Draw() = 0;
    // Last in RootDraw.
    virtual void PostDraw() {}
    virtual void SceneActivated() {}
    virtual void SceneDeactivated() {}

    // For scenes that delete roots themselves (unloading a level): out of the
    // roots, not deleted. Scene and queue bookkeeping stay consistent.
    void RemoveRoot(GameObject* pObject);
    std::vector<GameObject*>& GetRootList() { return m_pRoots; }
    // Deletes every post effect and empties the list (a level unload).
    void DeletePostProcessingEffects();

private:
    friend class GameObject;

    void ForgetQueued(GameObject* pObject);
    // Falls back to the default camera when the active one was destroyed.
    void ValidateActiveCamera();
    void DrawPostProcessing();

    std::vector<GameObject*> m_pRoots;
    std::vector<GameObject*> m_pDeletionQueue;
    SceneContext m_SceneContext;
    bool m_IsInitialized = false;
    std::wstring m_SceneName;
    CameraComponent* m_pDefaultCamera = nullptr;
    CameraComponent* m_pActiveCamera = nullptr;
    PhysxProxy* m_pPhysxProxy = nullptr;
    std::vector<IPostProcessingMaterial*> m_pPostProcessingEffects;
    // Draws the chain's last image back onto the target it started from.
    PostScreenCopy* m_pScreenCopy = nullptr;
};

#pragma once
#include "engine/core/GameTimer.h"
#include "engine/scene/SceneGraph.h"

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
class GameScene : public SceneGraph
{
public:
    explicit GameScene(std::wstring name);
    virtual ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Null stands for the default camera. Also becomes the context's camera
    // at once.
    virtual void SetActiveCamera(CameraComponent* pCamera);

    // Owned from now on; initialised at once with the scene's context. An
    // effect already listed changes nothing.
    void AddPostProcessingEffect(IPostProcessingMaterial* pEffect);
    // The first occurrence leaves the list; the caller owns it again.
    void RemovePostProcessingEffect(IPostProcessingMaterial* pEffect);
    const std::vector<IPostProcessingMaterial*>& GetPostProcessingEffects() const { return m_pPostProcessingEffects; }

    void RootInitialize(GpuDevice* pDevice, GpuDeviceContext* pDeviceContext);
    void RootUpdate();
    void RootDraw();

    const std::wstring& GetName() const { return m_SceneName; }
    CameraComponent* GetDefaultCamera() const { return m_pDefaultCamera; }
    CameraComponent* GetActiveCamera() const { return m_pActiveCamera; }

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
    // The objects' updates of RootUpdate (every active root, its components
    // and its active children): an editing host updates less while a level
    // is edited, not played.
    virtual void UpdateRoots();

    // Deletes every post effect and empties the list (a level unload).
    void DeletePostProcessingEffects();

private:
    // Falls back to the default camera when the active one was destroyed.
    void ValidateActiveCamera();
    void DrawPostProcessing();

    std::wstring m_SceneName;
    CameraComponent* m_pDefaultCamera = nullptr;
    CameraComponent* m_pActiveCamera = nullptr;
    std::vector<IPostProcessingMaterial*> m_pPostProcessingEffects;
    // Draws the chain's last image back onto the target it started from.
    PostScreenCopy* m_pScreenCopy = nullptr;
};

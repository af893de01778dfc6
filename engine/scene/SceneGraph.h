#pragma once
#include "engine/scene/SceneContext.h"

#include <vector>

class GameObject;
class GameScene;
class PhysxProxy;

// The objects of one scene: its roots, the objects queued for deletion and
// the context every object receives. Objects and components reach their
// scene through this; GameScene (engine/app) derives from it and adds the
// cameras, the post effects and the frame, which need the renderers,
// physics and sound below it.
class SceneGraph
{
public:
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    // Scene set, initialised at once (even before the scene itself is), then
    // appended to the roots. An object still attached elsewhere is detached
    // first.
    void AddChild(GameObject* pObject);
    // Queued: detached and deleted at the start of the next RootUpdate, once
    // however often it is queued. Until then it is updated and drawn.
    void RemoveChild(GameObject* pObject);

    const SceneContext& GetSceneContext() const { return m_SceneContext; }
    SceneContext& GetSceneContext() { return m_SceneContext; }
    // Null until the scene is initialised.
    PhysxProxy* GetPhysxProxy() const { return m_pPhysxProxy; }
    bool IsInitialized() const { return m_IsInitialized; }
    const std::vector<GameObject*>& GetRoots() const { return m_pRoots; }
    bool IsQueuedForDeletion(const GameObject* pObject) const;
    // The game scene this graph is part of.
    GameScene* GetGameScene() const { return m_pGameScene; }

protected:
    explicit SceneGraph(GameScene* pGameScene) : m_pGameScene(pGameScene) {}
    ~SceneGraph() = default;

    // For scenes that delete roots themselves (unloading a level): out of the
    // roots, not deleted. Scene and queue bookkeeping stay consistent.
    void RemoveRoot(GameObject* pObject);
    // The same for every root take() picks, in one pass (not one search and
    // erase each): handed back in their order, the other roots keep theirs.
    std::vector<GameObject*> TakeRoots(bool (*take)(const GameObject*));
    std::vector<GameObject*>& GetRootList() { return m_pRoots; }

    std::vector<GameObject*> m_pRoots;
    std::vector<GameObject*> m_pDeletionQueue;
    SceneContext m_SceneContext;
    bool m_IsInitialized = false;
    PhysxProxy* m_pPhysxProxy = nullptr; // owned by the game scene

private:
    friend class GameObject;

    void ForgetQueued(GameObject* pObject);

    GameScene* m_pGameScene;
};

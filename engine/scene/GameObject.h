#pragma once
#include "engine/scene/BaseComponent.h"

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

class GameScene;
class SceneGraph;
class TransformComponent;
struct SceneContext;

enum class GameObjectTag : int
{
    None = 0,
    Player = 1,
    Danger = 2,
    Pickup = 3,
};

// A node of a scene's tree. It owns its components (the first is always its
// TransformComponent) and its children, and is either a root of one scene or
// a child of one parent. Inactive objects and their subtrees are skipped by
// every update and draw pass.
class GameObject
{
public:
    GameObject();
    virtual ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Attaches (moving the child away from any previous parent or scene) and,
    // when this object is initialised, initialises the child at once. Adding
    // an object to itself or under its own subtree is refused.
    void AddChild(GameObject* pChild);
    // Out of the parent's children or the scene's roots; not deleted.
    void Detach();
    // The scene of this object or of the nearest ancestor that is a root.
    GameScene* GetScene() const;
    // The same scene's objects and context, for what lies below the game
    // scene (physics components).
    SceneGraph* GetSceneGraph() const;

    // Owned from now on; not initialised here (the next RootInitialize of an
    // uninitialised owner does that).
    void AddComponent(BaseComponent* pComponent);
    // Given back to the caller, not deleted; a component not in the list is
    // ignored.
    void RemoveComponent(BaseComponent* pComponent);

    // The first component whose dynamic type is exactly T (a subclass of T
    // does not match); null when there is none.
    template <typename T>
    T* GetComponent() const
    {
        for (BaseComponent* pComponent : m_pComponents)
            if (pComponent && typeid(*pComponent) == typeid(T))
                return static_cast<T*>(pComponent);
        return nullptr;
    }

    // The recursive passes. The caller tests this object's own active flag;
    // children are visited only while active (RootInitialize visits all).
    void RootInitialize(const SceneContext& context);
    void RootPostInitialize(const SceneContext& context);
    // Components added to an initialised object (an editor adds them): their
    // Initialize, then their PostInitialize. Nothing before the object is
    // initialised.
    void InitializeNewComponents(const SceneContext& context);
    void RootUpdate(const SceneContext& context);
    void RootDraw(const SceneContext& context);
    void RootPostDraw(const SceneContext& context);
    void RootDrawShadowMap(const SceneContext& context);

    const std::wstring& GetName() const { return m_Name; }
    void SetName(std::wstring name) { m_Name = std::move(name); }
    int GetTag() const { return m_Tag; }
    void SetTag(int tag) { m_Tag = tag; }
    bool IsActive() const { return m_IsActive; }
    void SetActive(bool active) { m_IsActive = active; }
    bool IsInitialized() const { return m_IsInitialized; }
    TransformComponent* GetTransform() const { return m_pTransform; }
    const std::vector<GameObject*>& GetChildren() const { return m_pChildren; }
    const std::vector<BaseComponent*>& GetComponents() const { return m_pComponents; }
    GameObject* GetParent() const { return m_pParent; }
    // Set only while this object is a root of that scene (GetScene walks up).
    GameScene* GetRootScene() const;

    // The object's own slots, for subclasses such as the free camera.
    virtual void Initialize(const SceneContext& context) {}
    virtual void PostInitialize(const SceneContext& context) {}
    virtual void Draw(const SceneContext& context) {}
    virtual void PostDraw(const SceneContext& context) {}
    virtual void Update(const SceneContext& context) {}

private:
    friend class GameScene;
    friend class SceneGraph;

    bool IsAncestorOrSelf(const GameObject* pObject) const;

    std::vector<GameObject*> m_pChildren;
    std::vector<BaseComponent*> m_pComponents;
    bool m_IsInitialized = false;
    bool m_IsActive = true;
    SceneGraph* m_pScene = nullptr;
    GameObject* m_pParent = nullptr;
    TransformComponent* m_pTransform = nullptr;
    std::wstring m_Name;
    int m_Tag = 0;
    // The scene whose deletion queue holds this object, so that it is
    // deleted once however often it is queued, and leaves the queue when
    // deleted another way (with its parent, or by the scene-file code).
    SceneGraph* m_pQueuedIn = nullptr;
};

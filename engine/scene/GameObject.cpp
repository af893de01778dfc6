/*
 * Keeps the scene tree: an object owns its components and children and deletes both when it is
 * deleted, while AddChild and Detach move objects between a parent's child list and a scene's
 * roots. The update and draw passes walk the tree depth first, calling the object's own slot, then
 * its components, then its active children. RootInitialize marks components and the object as
 * initialised, so a repeated call does nothing. GetSceneGraph walks up the parents to the first
 * one that holds a scene.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Logger.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/TransformComponent.h"

#include <algorithm>

// The transform is created here and listed first, so index 0 is always the transform and
// RemoveComponent refuses it.
GameObject::GameObject() : m_pTransform(new TransformComponent())
{
    m_pComponents.reserve(4); // the transform and the few components most objects have
    m_pComponents.push_back(m_pTransform);
    m_pTransform->m_pGameObject = this;
}

GameObject::~GameObject()
{
    // Leaving the deletion queue first keeps the scene from deleting this object a second time
    // later.
    if (m_pQueuedIn)
        m_pQueuedIn->ForgetQueued(this);
    for (BaseComponent* pComponent : m_pComponents)
        delete pComponent;
    m_pComponents.clear();
    // Each child deletes its own components and subtree in turn.
    for (GameObject* pChild : m_pChildren)
        delete pChild;
    m_pChildren.clear();
}

bool GameObject::IsAncestorOrSelf(const GameObject* pObject) const
{
    for (const GameObject* pNode = this; pNode; pNode = pNode->m_pParent)
        if (pNode == pObject)
            return true;
    return false;
}

void GameObject::AddChild(GameObject* pChild)
{
    if (!pChild)
        return;
    // Checked by walking up from this object: a node placed below itself would form a cycle and
    // every pass would recurse forever.
    if (IsAncestorOrSelf(pChild))
    {
        Logger::LogWarning(L"GameObject::AddChild > Cannot add a GameObject to itself or below itself!");
        return;
    }
    // Listed in two places it would be updated and deleted twice.
    if (pChild->m_pParent || pChild->m_pScene)
        pChild->Detach();

    pChild->m_pParent = this;
    m_pChildren.push_back(pChild);
    // A parent that is not initialised yet initialises this child later, in its own
    // RootInitialize.
    if (!m_IsInitialized)
        return;

    SceneGraph* pScene = GetSceneGraph();
    if (!pScene)
    {
        Logger::LogWarning(L"GameObject::AddChild > Failed to initialize the added GameObject! (Parent GameObject is "
                           L"not part of a Scene)");
        return;
    }
    // The context comes from the scene found by walking up to the root.
    pChild->RootInitialize(pScene->GetSceneContext());
}

void GameObject::Detach()
{
    // A child is listed only in its parent's children, so only that list is searched; a root
    // leaves the scene's roots instead.
    if (m_pParent)
    {
        auto& siblings = m_pParent->m_pChildren;
        const auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end())
            siblings.erase(it);
        m_pParent = nullptr;
    }
    else if (m_pScene)
    {
        m_pScene->RemoveRoot(this);
        m_pScene = nullptr;
    }
}

SceneGraph* GameObject::GetSceneGraph() const
{
    for (const GameObject* pNode = this; pNode; pNode = pNode->m_pParent)
        if (pNode->m_pScene)
            return pNode->m_pScene;
    return nullptr;
}

GameScene* GameObject::GetScene() const
{
    const SceneGraph* pScene = GetSceneGraph();
    return pScene ? pScene->GetGameScene() : nullptr;
}

// Unlike GetScene, this returns null for a child even when the child is inside a scene.
GameScene* GameObject::GetRootScene() const { return m_pScene ? m_pScene->GetGameScene() : nullptr; }

void GameObject::AddComponent(BaseComponent* pComponent)
{
    if (!pComponent)
        return;
    m_pComponents.push_back(pComponent);
    pComponent->m_pGameObject = this;
}

void GameObject::RemoveComponent(BaseComponent* pComponent)
{
    // The transform stays: every object has exactly one, first in the list.
    if (!pComponent || pComponent == m_pTransform)
        return;
    const auto it = std::find(m_pComponents.begin(), m_pComponents.end(), pComponent);
    if (it == m_pComponents.end())
        return;
    m_pComponents.erase(it);
    pComponent->m_pGameObject = nullptr;
}

// The passes keep their end position: work done by a pass must not grow or
// shrink the lists it walks (objects leave through the deletion queue), and
// the bound check on the live size keeps a mistake from reading past the end.

void GameObject::RootInitialize(const SceneContext& context)
{
    if (m_IsInitialized)
        return;
    Initialize(context);
    // Components added by Initialize above are included.
    for (std::size_t i = 0, end = m_pComponents.size(); i < end && i < m_pComponents.size(); ++i)
    {
        BaseComponent* pComponent = m_pComponents[i];
        // Components already marked are skipped, so Initialize runs once per component.
        if (pComponent->m_IsInitialized)
            continue;
        pComponent->Initialize(context);
        pComponent->m_IsInitialized = true;
    }
    for (std::size_t i = 0, end = m_pChildren.size(); i < end && i < m_pChildren.size(); ++i)
        m_pChildren[i]->RootInitialize(context);
    // The object's own PostInitialize runs after its whole subtree is initialised; the components'
    // PostInitialize runs in the separate RootPostInitialize pass.
    PostInitialize(context);
    m_IsInitialized = true;
}

void GameObject::InitializeNewComponents(const SceneContext& context)
{
    if (!m_IsInitialized)
        return;
    // Collected first so that components added during Initialize are not reached in this call.
    // Every collected component is initialised before any of their PostInitialize runs.
    std::vector<BaseComponent*> added;
    for (BaseComponent* pComponent : m_pComponents)
        if (!pComponent->m_IsInitialized)
            added.push_back(pComponent);
    for (BaseComponent* pComponent : added)
    {
        pComponent->Initialize(context);
        pComponent->m_IsInitialized = true;
    }
    for (BaseComponent* pComponent : added)
        pComponent->PostInitialize(context);
}

void GameObject::RootPostInitialize(const SceneContext& context)
{
    // Called on every component and every child, active or not, each time this pass runs.
    for (std::size_t i = 0, end = m_pComponents.size(); i < end && i < m_pComponents.size(); ++i)
        m_pComponents[i]->PostInitialize(context);
    for (std::size_t i = 0, end = m_pChildren.size(); i < end && i < m_pChildren.size(); ++i)
        m_pChildren[i]->RootPostInitialize(context);
}

void GameObject::RootUpdate(const SceneContext& context)
{
    // Own slot first, then components with the transform first, then active children, so a child
    // sees its parent's state from this frame.
    Update(context);
    for (std::size_t i = 0, end = m_pComponents.size(); i < end && i < m_pComponents.size(); ++i)
        m_pComponents[i]->Update(context);
    for (std::size_t i = 0, end = m_pChildren.size(); i < end && i < m_pChildren.size(); ++i)
        if (m_pChildren[i]->m_IsActive)
            m_pChildren[i]->RootUpdate(context);
}

void GameObject::RootDraw(const SceneContext& context)
{
    Draw(context);
    for (std::size_t i = 0, end = m_pComponents.size(); i < end && i < m_pComponents.size(); ++i)
        m_pComponents[i]->Draw(context);
    for (std::size_t i = 0, end = m_pChildren.size(); i < end && i < m_pChildren.size(); ++i)
        if (m_pChildren[i]->m_IsActive)
            m_pChildren[i]->RootDraw(context);
}

void GameObject::RootPostDraw(const SceneContext& context)
{
    PostDraw(context);
    for (std::size_t i = 0, end = m_pComponents.size(); i < end && i < m_pComponents.size(); ++i)
        m_pComponents[i]->PostDraw(context);
    for (std::size_t i = 0, end = m_pChildren.size(); i < end && i < m_pChildren.size(); ++i)
        if (m_pChildren[i]->m_IsActive)
            m_pChildren[i]->RootPostDraw(context);
}

void GameObject::RootDrawShadowMap(const SceneContext& context)
{
    // This pass has no own slot; only components draw into the shadow map.
    for (std::size_t i = 0, end = m_pComponents.size(); i < end && i < m_pComponents.size(); ++i)
        m_pComponents[i]->DrawShadowMap(context);
    for (std::size_t i = 0, end = m_pChildren.size(); i < end && i < m_pChildren.size(); ++i)
        if (m_pChildren[i]->m_IsActive)
            m_pChildren[i]->RootDrawShadowMap(context);
}

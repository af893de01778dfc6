/*
 * Keeps a scene's root list and deletion queue in step with each object's back-pointers, m_pScene
 * and m_pQueuedIn. AddChild takes the object from wherever it was, points it at this graph,
 * initialises it with the shared context and appends it. RemoveChild only queues, marking the
 * object so later requests are ignored. RemoveRoot and TakeRoots drop objects from the roots
 * without deleting them, clearing the scene pointer only where it still names this graph.
 */
#include "engine/scene/SceneGraph.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

void SceneGraph::AddChild(GameObject* pObject)
{
    if (!pObject)
        return;
    if (pObject->m_pParent || pObject->m_pScene)
        pObject->Detach();
    pObject->m_pScene = this;
    pObject->RootInitialize(m_SceneContext);
    m_pRoots.push_back(pObject);
}

void SceneGraph::RemoveChild(GameObject* pObject)
{
    // A non-null m_pQueuedIn means the object is already queued in some graph, so a second request
    // adds no duplicate entry.
    if (!pObject || pObject->m_pQueuedIn)
        return;
    pObject->m_pQueuedIn = this;
    m_pDeletionQueue.push_back(pObject);
}

bool SceneGraph::IsQueuedForDeletion(const GameObject* pObject) const
{
    return pObject && pObject->m_pQueuedIn == this;
}

void SceneGraph::ForgetQueued(GameObject* pObject)
{
    const auto it = std::find(m_pDeletionQueue.begin(), m_pDeletionQueue.end(), pObject);
    if (it != m_pDeletionQueue.end())
        m_pDeletionQueue.erase(it);
    // Cleared even when the object was not found in the queue, so its mark never outlives the
    // bookkeeping.
    pObject->m_pQueuedIn = nullptr;
}

void SceneGraph::RemoveRoot(GameObject* pObject)
{
    const auto it = std::find(m_pRoots.begin(), m_pRoots.end(), pObject);
    if (it != m_pRoots.end())
        m_pRoots.erase(it);
    if (pObject && pObject->m_pScene == this)
        pObject->m_pScene = nullptr;
}

std::vector<GameObject*> SceneGraph::TakeRoots(bool (*take)(const GameObject*))
{
    std::vector<GameObject*> taken;
    // stable_partition keeps both groups in their old order. For roots A, B, C, D where take picks
    // B and D, the roots become A, C and B, D is returned.
    const auto kept = std::stable_partition(m_pRoots.begin(), m_pRoots.end(),
                                            [take](const GameObject* pObject) { return !take(pObject); });
    taken.assign(kept, m_pRoots.end());
    m_pRoots.erase(kept, m_pRoots.end());
    for (GameObject* pObject : taken)
        if (pObject->m_pScene == this)
            pObject->m_pScene = nullptr;
    return taken;
}

#include "editor/LevelEdits.h"

#include "editor/LevelRecord.h"
#include "engine/core/RandomId.h"
#include "engine/scene/GameObject.h"
#include "game/editor/EditingScene.h"
#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"
#include "game/registry/Editor.h"
#include "platform/strings/WideString.h"

#include <algorithm>

namespace
{
bool Contains(const GameObject* pNode, const GameObject* pWanted)
{
    if (pNode == pWanted)
        return true;
    for (const GameObject* pChild : pNode->GetChildren())
        if (Contains(pChild, pWanted))
            return true;
    return false;
}

void CollectTree(GameObject* pObject, std::vector<GameObject*>& objects)
{
    objects.push_back(pObject);
    for (GameObject* pChild : pObject->GetChildren())
        CollectTree(pChild, objects);
}
}

void LevelEdits::Edited()
{
    m_Changed = true;
    ++m_EditCount;
}

void LevelEdits::Reset()
{
    m_PendingCopies.clear();
    m_Changed = false;
    m_EditCount = 0;
}

bool LevelEdits::InTree(const GameObject* pObject) const
{
    for (const GameObject* pRoot : m_Scene.GetRoots())
        if (Contains(pRoot, pObject))
            return true;
    return false;
}

GameObject* LevelEdits::CreateObject(GameObject* pParent)
{
    GameObject* pObject = m_Scene.CreateGameObject(false, "GameObject");
    if (pParent)
        pParent->AddChild(pObject);
    else
        m_Scene.AddChild(pObject);
    m_Scene.SetSelectedObject(pObject);
    Edited();
    return pObject;
}

void LevelEdits::DeleteObject(GameObject* pObject)
{
    if (!pObject || !InTree(pObject))
        return;
    std::vector<GameObject*> doomed;
    CollectTree(pObject, doomed);
    for (GameObject* pGone : doomed)
    {
        if (const auto* pInspectors = m_Scene.GetInspectors(pGone))
            for (const Editor* pInspector : *pInspectors)
                m_Record.ForgetInspector(nullptr, pInspector);
        std::erase_if(m_PendingCopies, [pGone](const auto& copy) { return copy.first == pGone; });
    }
    if (GameObject* pSelected = m_Scene.GetSelectedObject(); pSelected && Contains(pObject, pSelected))
        m_Scene.SetSelectedObject(nullptr);
    m_Record.ForgetTree(pObject);
    m_Scene.DeleteGameObject(pObject);
    Edited();
}

void LevelEdits::DuplicateObject(GameObject* pObject)
{
    if (!pObject || !InTree(pObject))
        return;
    rapidjson::Document holder;
    holder.SetObject();
    m_Scene.SaveGameObject(holder, pObject, holder.GetAllocator());
    const rapidjson::Value* pWritten = JsonFindMember(holder, "GameObject");
    if (!pWritten)
        return;
    // New ids for the copy, its references pointing into itself, as a
    // prefab instance's do.
    PendingReferences::SetIdOffset(GenerateRandomId());
    GameObject* pCopy = m_Scene.LoadGameObject(*pWritten, pObject->GetParent(), false);
    PendingReferences::Drain();
    PendingReferences::SetIdOffset(0);
    if (!pCopy)
        return;
    m_PendingCopies.emplace_back(pObject, pCopy);
    Edited();
}

void LevelEdits::FinishCopies()
{
    std::vector<std::pair<GameObject*, GameObject*>> copies;
    copies.swap(m_PendingCopies);
    for (const auto& [pSource, pCopy] : copies)
    {
        if (!InTree(pCopy))
            continue; // refused on the way (its parent went)
        if (InTree(pSource))
        {
            m_Record.CopyRecord(pSource, pCopy);
            std::vector<GameObject*> from;
            std::vector<GameObject*> to;
            CollectTree(pSource, from);
            CollectTree(pCopy, to);
            for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
            {
                const auto* pFrom = m_Scene.GetInspectors(from[i]);
                const auto* pTo = m_Scene.GetInspectors(to[i]);
                if (pFrom && pTo)
                    m_Record.CopyInspectorRecords(*pFrom, *pTo);
            }
        }
        m_Scene.SetSelectedObject(pCopy);
    }
}

void LevelEdits::Rename(GameObject* pObject, const std::wstring& name)
{
    if (!pObject || pObject->GetName() == name)
        return;
    pObject->SetName(name);
    Edited();
}

void LevelEdits::SetActive(GameObject* pObject, bool active)
{
    if (!pObject || pObject->IsActive() == active)
        return;
    pObject->SetActive(active);
    Edited();
}

void LevelEdits::SetTag(GameObject* pObject, int tag)
{
    if (!pObject || pObject->GetTag() == tag)
        return;
    pObject->SetTag(tag);
    Edited();
}

bool LevelEdits::Reparent(GameObject* pObject, GameObject* pNewParent)
{
    // A dragged pointer may name an object deleted since: asked for first.
    if (!pObject || !InTree(pObject) || (pNewParent && !InTree(pNewParent)))
        return false;
    if (pObject->GetParent() == pNewParent || (pNewParent && Contains(pObject, pNewParent)))
        return false;
    if (!pNewParent && !pObject->GetParent())
        return false;
    pObject->Detach();
    if (pNewParent)
        pNewParent->AddChild(pObject);
    else
        m_Scene.AddChild(pObject);
    Edited();
    return true;
}

Editor* LevelEdits::AddComponent(GameObject* pObject, const std::string& key)
{
    if (!pObject)
        return nullptr;
    Editor* pInspector = m_Scene.AddComponentByName(pObject, key);
    pObject->InitializeNewComponents(m_Scene.GetSceneContext());
    Edited();
    return pInspector;
}

void LevelEdits::DiscardInspector(GameObject* pObject, Editor* pInspector)
{
    auto* pInspectors = m_Scene.GetInspectors(pObject);
    if (!pInspectors)
        return;
    const auto it = std::find(pInspectors->begin(), pInspectors->end(), pInspector);
    if (it == pInspectors->end())
        return;
    m_Record.ForgetInspector(pObject, pInspector);
    pInspectors->erase(it);
    delete pInspector;
    Edited();
}

void LevelEdits::MembersEdited(GameObject* pObject, const rapidjson::Value&, const rapidjson::Value&)
{
    if (pObject)
        Edited();
}

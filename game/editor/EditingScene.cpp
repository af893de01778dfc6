/*
 * A file scene that starts in editing mode and finds its selection by walking its trees. Contains
 * recurses depth first and returns at the first match. GetSelectedObject searches the roots first,
 * then the late attachments' objects that are still waiting to join.
 */
#include "game/editor/EditingScene.h"

#include "engine/scene/GameObject.h"

EditingScene::EditingScene(const std::wstring& name, const std::string& scenePath) : FileScene(name, scenePath)
{
    SetEditingMode(true);
}

bool EditingScene::Contains(const GameObject* pNode, const GameObject* pWanted)
{
    if (pNode == pWanted)
        return true;
    for (const GameObject* pChild : pNode->GetChildren())
        if (Contains(pChild, pWanted))
            return true;
    return false;
}

GameObject* EditingScene::GetSelectedObject() const
{
    if (!m_pSelected)
        return nullptr;
    // Compared by address only, never dereferenced until found.
    for (const GameObject* pRoot : GetRoots())
        if (Contains(pRoot, m_pSelected))
            return m_pSelected;
    for (const LateAttachment& late : GetLateAttachments())
        if (Contains(late.first, m_pSelected))
            return m_pSelected;
    return nullptr;
}

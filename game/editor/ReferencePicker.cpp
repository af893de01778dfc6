#include "game/editor/ReferencePicker.h"

#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "game/editor/EditorGui.h"
#include "platform/strings/WideString.h"

namespace ReferencePicker
{
std::string ShownText(const BaseComponent* pTarget, bool valid, const char* className)
{
    if (!pTarget)
        return "nullptr";
    const GameObject* pOwner = valid ? pTarget->GetGameObject() : nullptr;
    if (!pOwner)
        return "Missing";
    return NarrowBytes(pOwner->GetName()) + "(" + className + ")";
}

BaseComponent* LiveComponent(void* pDropped)
{
    // The payload was made from a BaseComponent*; it is only compared as an
    // address until the registry says it is alive.
    auto* pComponent = static_cast<BaseComponent*>(pDropped);
    return pComponent && ReferenceType<BaseComponent>::IsRegistered(pComponent) ? pComponent : nullptr;
}

namespace
{
bool InTree(const GameObject* pObject, const void* pWanted)
{
    if (pObject == pWanted)
        return true;
    for (const GameObject* pChild : pObject->GetChildren())
        if (InTree(pChild, pWanted))
            return true;
    return false;
}
}

GameObject* LiveGameObject(void* pDropped)
{
    // Game objects have no live registry: the pointer counts only when it is
    // found in the active scene's tree, compared as an address.
    const GameScene* pScene = pDropped ? SceneManager::GetInstance()->GetActiveScene() : nullptr;
    if (!pScene)
        return nullptr;
    for (const GameObject* pRoot : pScene->GetRoots())
        if (InTree(pRoot, pDropped))
            return static_cast<GameObject*>(pDropped);
    return nullptr;
}

bool DrawDropField(const std::string& shownText, const std::string& label, void*& value, std::string& acceptedType)
{
    return EditorGui::DropField(shownText, label, value, {EditorGui::ComponentPayload, EditorGui::GameObjectPayload},
                                acceptedType);
}
}

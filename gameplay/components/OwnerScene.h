#pragma once
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "game/scene/FileScene.h"

// The scene a component's object lives in: the object's own, else the first
// one up its parents. Null for an object that is not attached (a prefab
// instance waiting for its attachment, an object made by hand).
inline GameScene* OwnerScene(const BaseComponent& component)
{
    const GameObject* pOwner = component.GetGameObject();
    return pOwner ? pOwner->GetScene() : nullptr;
}

// The same when that scene is a file scene; null otherwise.
inline FileScene* OwnerFileScene(const BaseComponent& component)
{
    return dynamic_cast<FileScene*>(OwnerScene(component));
}

// Queues the object for deletion in its scene; nothing for an unattached one.
inline void RemoveFromScene(GameObject* pObject)
{
    if (!pObject)
        return;
    if (GameScene* pScene = pObject->GetScene())
        pScene->RemoveChild(pObject);
}

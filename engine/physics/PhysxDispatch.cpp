/*
 * Judges liveness by registration, so an object's components can be called while those calls
 * delete components or the object.
 */
#include "engine/physics/PhysxDispatch.h"

#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"

// A null handle counts as dead; otherwise the object lives while its transform pointer stays
// registered.
bool IsObjectAlive(const void* pTransformHandle)
{
    return pTransformHandle && ReferenceType<BaseComponent>::IsRegistered(pTransformHandle);
}

void ForEachComponentSafely(GameObject* pObject, const std::function<void(BaseComponent*)>& fn)
{
    if (!pObject)
        return;
    // Taken before any call, since the object may be freed by one.
    const void* pHandle = static_cast<BaseComponent*>(pObject->GetTransform());
    // A copy of the list, so components added or removed by the calls do not disturb the walk.
    const std::vector<BaseComponent*> components = pObject->GetComponents();
    for (BaseComponent* pComponent : components)
    {
        if (!IsObjectAlive(pHandle))
            return;
        if (ReferenceType<BaseComponent>::IsRegistered(pComponent))
            fn(pComponent);
    }
}

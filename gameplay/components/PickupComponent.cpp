/*
 * Counts down a pickup's arming delay and its optional lifetime each frame. On an armed trigger by
 * an object with the right tag, it fires the event, spawns the prefab and removes RootParent's
 * object.
 */
#include "gameplay/components/PickupComponent.h"

#include "engine/core/GameTimer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "gameplay/components/OwnerScene.h"

void PickupComponent::Update(const SceneContext& context)
{
    const float dt = context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    // Keeps falling below 0 once armed; only its sign is read.
    PickupTime -= dt;
    // The default of -1 never counts down. Once removal is queued the value is at or below 0, so
    // removal is asked for only once.
    if (DespawnTime > 0.0f)
    {
        DespawnTime -= dt;
        // At 0 too: a lifetime used up exactly would otherwise stop counting
        // at 0 and never end.
        if (DespawnTime <= 0.0f)
            RemoveFromScene(m_pGameObject);
    }
}

void PickupComponent::OnTriggerEnter(GameObject* pOther)
{
    if (PickupTime > 0.0f || !pOther || static_cast<std::uint32_t>(pOther->GetTag()) != TriggerTag)
        return;
    if (Event.IsValid())
        Event->Activate();
    if (SpawnOnPickup.GetDescription().IsObject())
    {
        // The spawn point is SpawnTransform, else this object; with neither, nothing is spawned.
        const TransformComponent* pAt = SpawnTransform.IsValid() ? SpawnTransform.Get()
                                        : m_pGameObject          ? m_pGameObject->GetTransform()
                                                                 : nullptr;
        if (pAt)
            SpawnOnPickup.Instantiate(pAt->GetWorldPosition(), nullptr);
    }
    if (RootParent.IsValid())
        RemoveFromScene(RootParent->GetGameObject());
}

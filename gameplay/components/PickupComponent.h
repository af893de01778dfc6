#pragma once
#include "engine/scene/BaseComponent.h"
#include "engine/scene/TransformComponent.h"
#include "game/references/PointerReference.h"
#include "game/scene/PrefabReference.h"
#include "gameplay/components/EventComponent.h"

#include <cstdint>

// On a trigger: once armed (PickupTime of scene time has passed), an
// entering object with TriggerTag fires Event, spawns SpawnOnPickup and
// removes RootParent's object. With a DespawnTime above 0 the pickup removes
// its own object after that long.
class PickupComponent final : public BaseComponent
{
public:
    PickupComponent() = default;

    void Update(const SceneContext& context) override;
    void OnTriggerEnter(GameObject* pOther) override;

    PointerReference<EventComponent> Event;
    PointerReference<TransformComponent> RootParent;
    PointerReference<TransformComponent> SpawnTransform;
    PrefabReference SpawnOnPickup;
    float PickupTime = 1.0f;
    float DespawnTime = -1.0f;
    std::uint32_t TriggerTag = 1;
};

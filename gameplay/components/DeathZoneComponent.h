#pragma once
#include "engine/scene/BaseComponent.h"

#include <cstdint>

// On a trigger: an entering object with TriggerTag and a KillPlayerComponent
// is removed, its death prefab spawned in its place, a life taken from the
// current game state and the level's spawner armed.
class DeathZoneComponent final : public BaseComponent
{
public:
    DeathZoneComponent() = default;

    void OnTriggerEnter(GameObject* pOther) override;

    // Object tag; 1 is "Player".
    std::uint32_t TriggerTag = 1;
};

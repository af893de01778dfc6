#pragma once
#include "engine/scene/BaseComponent.h"
#include "game/scene/PrefabReference.h"

// Marks its object as one a death zone may kill, and holds what is spawned
// where it dies.
class KillPlayerComponent final : public BaseComponent
{
public:
    KillPlayerComponent() = default;

    PrefabReference DeathPrefab;
};

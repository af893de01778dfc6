#pragma once
#include "engine/scene/BaseComponent.h"
#include "game/scene/PrefabReference.h"

// A placeholder: its first update replaces its own object by an instance of
// Prefab under the same parent, at the same local position and rotation.
class PrefabComponent final : public BaseComponent
{
public:
    PrefabComponent() = default;

    void Update(const SceneContext& context) override;

    PrefabReference Prefab;
};

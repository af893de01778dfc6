/*
 * Gives PickupComponent an inspector built from one static field table, which the inline variable
 * shares across every instance and which is handed to EditorBase together with each editor's name
 * and target.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/PickupComponent.h"

class PickupComponentEditor final : public EditorBase<PickupComponent>
{
public:
    PickupComponentEditor(const std::string& name, PickupComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* Seven members in declaration order; TriggerTag alone is marked with Tag(). */
    static inline const Table Fields{{
        Field::Of<&PickupComponent::Event>("Event"),
        Field::Of<&PickupComponent::RootParent>("RootParent"),
        Field::Of<&PickupComponent::SpawnTransform>("SpawnTransform"),
        Field::Of<&PickupComponent::SpawnOnPickup>("SpawnOnPickup"),
        Field::Of<&PickupComponent::PickupTime>("PickupTime"),
        Field::Of<&PickupComponent::DespawnTime>("DespawnTime"),
        Field::Of<&PickupComponent::TriggerTag>("TriggerTag").Tag(),
    }};
};

/*
 * Edits the prefab that a death zone spawns where this object dies.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/KillPlayerComponent.h"

class KillPlayerComponentEditor final : public EditorBase<KillPlayerComponent>
{
public:
    KillPlayerComponentEditor(const std::string& name, KillPlayerComponent* pTarget) : EditorBase(name, pTarget, Fields)
    {
    }

private:
    /* This is the only field; the component has nothing else to edit. */
    static inline const Table Fields{{
        Field::Of<&KillPlayerComponent::DeathPrefab>("DeathPrefab"),
    }};
};

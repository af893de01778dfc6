/*
 * Edits which body gets the one random push and the per-axis bounds of that push.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/InitialForceComponent.h"

class InitialForceComponentEditor final : public EditorBase<InitialForceComponent>
{
public:
    InitialForceComponentEditor(const std::string& name, InitialForceComponent* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    /* Applied and SeenFirstUpdate stay out of the table, because they are run-time state that
       Update sets. */
    static inline const Table Fields{{
        Field::Of<&InitialForceComponent::RigidBody>("RigidBody"),
        Field::Of<&InitialForceComponent::MinForce>("MinForce"),
        Field::Of<&InitialForceComponent::MaxForce>("MaxForce"),
    }};
};

/*
 * Editor for a TrackObjectComponent: the constructor hands EditorBase the target and one static
 * field table shared by every such editor.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/TrackObjectComponent.h"

class TrackObjectComponentEditor final : public EditorBase<TrackObjectComponent>
{
public:
    TrackObjectComponentEditor(const std::string& name, TrackObjectComponent* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    /* Each entry ties a member pointer to its file key. */
    static inline const Table Fields{{
        Field::Of<&TrackObjectComponent::TrackedTransform>("TrackedTransform"),
        Field::Of<&TrackObjectComponent::SmoothSpeed>("SmoothSpeed"),
        Field::Of<&TrackObjectComponent::TrackPlayer>("TrackPlayer"),
    }};
};

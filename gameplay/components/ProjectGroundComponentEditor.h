/*
 * Gives ProjectGroundComponent an inspector through one static table shared by every editor of the
 * type; its four names match the JSON keys the serializer reads and writes.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/ProjectGroundComponent.h"

class ProjectGroundComponentEditor final : public EditorBase<ProjectGroundComponent>
{
public:
    ProjectGroundComponentEditor(const std::string& name, ProjectGroundComponent* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static inline const Table Fields{{
        Field::Of<&ProjectGroundComponent::TrackObject>("TrackObject"),
        Field::Of<&ProjectGroundComponent::CollisionController>("CollisionController"),
        Field::Of<&ProjectGroundComponent::CollisionBody>("CollisionBody"),
        Field::Of<&ProjectGroundComponent::TrackPlayer>("TrackPlayer"),
    }};
};

/*
 * Gives SpringArmComponent an inspector through one static table shared by every editor of the
 * type; its three names match the JSON keys the serializer reads and writes.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/SpringArmComponent.h"

class SpringArmComponentEditor final : public EditorBase<SpringArmComponent>
{
public:
    SpringArmComponentEditor(const std::string& name, SpringArmComponent* pTarget) : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static inline const Table Fields{{
        Field::Of<&SpringArmComponent::Camera>("Camera"),
        Field::Of<&SpringArmComponent::Distance>("Distance"),
        Field::Of<&SpringArmComponent::MinDistance>("MinDistance"),
    }};
};

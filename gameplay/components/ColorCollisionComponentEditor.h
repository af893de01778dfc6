/*
 * Edits a ColorCollisionComponent through a field table that names its two references and two
 * masks. The base class receives the table at construction, and each editor keeps one flag per
 * mask.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/ColorCollisionComponent.h"

class ColorCollisionComponentEditor final : public EditorBase<ColorCollisionComponent>
{
public:
    /* Hands the shared static table to the base, so every editor of this type uses the same
       fields. */
    ColorCollisionComponentEditor(const std::string& name, ColorCollisionComponent* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    /* Bound to the blue and red mask fields; these flags belong to each editor instance, not to
       the component. */
    bool m_BlueExpanded = false;
    bool m_RedExpanded = false;

    static inline const Table Fields{{
        Field::Of<&ColorCollisionComponent::Controller>("Controller"),
        Field::Of<&ColorCollisionComponent::RigidBody>("RigidBody"),
        Field::Of<&ColorCollisionComponent::BlueIgnoreCollision>("BlueIgnoreCollision")
            .Labelled("Blue Ignore Collision")
            .Groups<&ColorCollisionComponentEditor::m_BlueExpanded>(0),
        Field::Of<&ColorCollisionComponent::RedIgnoreCollision>("RedIgnoreCollision")
            .Labelled("Red Ignore Collision")
            .Groups<&ColorCollisionComponentEditor::m_RedExpanded>(0),
    }};
};

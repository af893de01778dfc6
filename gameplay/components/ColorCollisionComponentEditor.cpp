/*
 * Defines the editor's field table: the two target references, then the blue and red ignore masks
 * with the labels they are shown under.
 */
#include "gameplay/components/ColorCollisionComponentEditor.h"

// Each mask binds its own editor flag through Groups, so the blue and red fields do not share one.
const ColorCollisionComponentEditor::Table ColorCollisionComponentEditor::Fields{{
    Field::Of<&ColorCollisionComponent::Controller>("Controller"),
    Field::Of<&ColorCollisionComponent::RigidBody>("RigidBody"),
    Field::Of<&ColorCollisionComponent::BlueIgnoreCollision>("BlueIgnoreCollision")
        .Labelled("Blue Ignore Collision")
        .Groups<&ColorCollisionComponentEditor::m_BlueExpanded>(0),
    Field::Of<&ColorCollisionComponent::RedIgnoreCollision>("RedIgnoreCollision")
        .Labelled("Red Ignore Collision")
        .Groups<&ColorCollisionComponentEditor::m_RedExpanded>(0),
}};

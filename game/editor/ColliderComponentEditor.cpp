/*
 * Fetches the collider material and gives it to the target.
 */
#include "game/editor/ColliderComponentEditor.h"

#include "game/editor/PhysicsMaterials.h"

void ColliderComponentEditor::TakeMaterial()
{
    m_pMaterial = PhysicsMaterials::Collider();
    GetTarget()->SetMaterial(m_pMaterial);
}

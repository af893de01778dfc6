#include "game/editor/PhysicsMaterials.h"

#include "engine/physics/PhysxManager.h"

namespace PhysicsMaterials
{
// The manager owns what it hands out until shutdown.
const PhysMaterial* Collider() { return PhysxManager::GetInstance()->CreateMaterial(0.4f, 0.2f, 0.03f); }

const PhysMaterial* Controller() { return PhysxManager::GetInstance()->CreateMaterial(0.0f, 0.0f, 1.0f); }
}

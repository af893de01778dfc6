#pragma once

class PhysMaterial;

// The physics materials the inspectors give colliders and controllers.
namespace PhysicsMaterials
{
// Static friction 0.4, dynamic 0.2, restitution 0.03.
const PhysMaterial* Collider();
// No friction, full restitution.
const PhysMaterial* Controller();
}

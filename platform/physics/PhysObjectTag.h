#pragma once

class PhysRigidActor;
class PhysShape;

// Every collision object the layer puts into a world points at one of these
// through its user pointer. An actor's simulation shapes share the actor's
// body; each trigger or query-only shape has an object of its own.
struct PhysObjectTag
{
    PhysRigidActor* actor = nullptr;
    PhysShape* shape = nullptr; // the shape of a separate object, else null
};

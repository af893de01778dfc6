#pragma once
#include "engine/physics/ColliderComponent.h"

// A collider whose geometry is a cooked triangle mesh (given by its inspector).
class MeshCollider final : public ColliderComponent
{
public:
    MeshCollider() = default;
};

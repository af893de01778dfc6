#pragma once
#include "engine/physics/ColliderComponent.h"

// A collider whose geometry is a box (given by its inspector).
class BoxCollider final : public ColliderComponent
{
public:
    BoxCollider() = default;
};

#pragma once
#include "platform/physics/PhysTypes.h"

#include <cstddef>

class btBoxShape;
class btCollisionShape;

// Bullet box shapes shared between the layer's shapes of equal size: a level
// of thousands of identical crates needs one. A box shape holds nothing a
// single body may change (pose, material, flags and filters live on the
// PhysShape), and a shape given a new size takes another entry, so the
// others keep theirs. Counted; the last release frees the box. Main thread
// only, like the rest of the layer.
class PhysBoxShapeCache final
{
public:
    static btBoxShape* Acquire(const PhysVec3& halfExtents);
    // Only for shapes that Acquire returned.
    static void Release(btCollisionShape* pShape);
    // Distinct boxes alive (for tests).
    static std::size_t Count();
};

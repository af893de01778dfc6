#pragma once
#include "platform/math/XMath.h"

#include <array>
#include <vector>

class CameraComponent;
class GameObject;

// What lies under a point of the level view: a ray from the camera through
// the pixel, met with the models of the level (each mesh's triangles in its
// own space; its box where the mesh keeps no triangles). And where an
// object's models stand, for the outline of the selection.
class ViewPicker
{
public:
    struct Ray
    {
        XMFLOAT3 Origin{};
        XMFLOAT3 Direction{}; // unit length
    };
    // One model's box in world space: the mesh box's corners under its world
    // matrix, corner i at the minimum (bit clear) or maximum (bit set) of x
    // (bit 0), y (bit 1) and z (bit 2).
    using Box = std::array<XMFLOAT3, 8>;

    // The ray from the camera's near plane through the pixel (x, y) of a
    // picture of width x height pixels (origin top left, pixel centres at
    // half pixels).
    static Ray Through(const CameraComponent& camera, float x, float y, float width, float height);

    // The nearest object whose model the ray meets in front of its origin,
    // among the active objects below roots, or null. A hit on an object no
    // file holds (an editor preview) is the hit of its nearest ancestor that
    // one does. distance: along the ray, when something is hit.
    static GameObject* Pick(const std::vector<GameObject*>& roots, const Ray& ray, float* pDistance = nullptr);

    // The boxes of the object's models and of its active children's.
    static std::vector<Box> ModelBoxes(const GameObject& object);
};

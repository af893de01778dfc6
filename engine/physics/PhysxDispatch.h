#pragma once
#include <functional>

class BaseComponent;
class GameObject;

// Calls fn on every component of an object, in component order. The calls
// may delete components or the object itself (a component destroying its
// object on contact): each component is checked to be alive before its call,
// and the walk stops once the object is gone.
void ForEachComponentSafely(GameObject* pObject, const std::function<void(BaseComponent*)>& fn);
// True while the object lives, judged without touching it: by the
// registration of the transform it had when the handle was taken.
bool IsObjectAlive(const void* pTransformHandle);

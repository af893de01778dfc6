#pragma once
#include <string>

class BaseComponent;
class GameObject;

// The non-template half of the reference pickers.
namespace ReferencePicker
{
// "nullptr" without a target, "Missing" when the target is gone (or has no
// owner), else "<owner name>(<className>)".
std::string ShownText(const BaseComponent* pTarget, bool valid, const char* className);
// The dropped pointer as a component, only while it names a live one; a
// stale pointer is never dereferenced.
BaseComponent* LiveComponent(void* pDropped);
// The dropped pointer as a game object, only while it names an object of
// the active scene's tree.
GameObject* LiveGameObject(void* pDropped);
// Draws the drop field with the payload types "component" then "go"; true
// when something was dropped or "Reset" was pressed (acceptedType empty).
bool DrawDropField(const std::string& shownText, const std::string& label, void*& value, std::string& acceptedType);
}

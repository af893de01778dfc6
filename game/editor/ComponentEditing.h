#pragma once
#include "game/json/RapidJson.h"

#include <string>
#include <vector>

class BaseComponent;
class FileScene;
class GameObject;
class ModelComponent;

// The non-template half of the component inspectors.
namespace ComponentEditing
{
// True while the component is alive (compares the address only).
bool IsAlive(const BaseComponent* pComponent);
// Takes the component out of its owner's list (first match) and deletes it;
// nothing when it is already gone.
void DeleteComponent(BaseComponent* pComponent);
// The shared record of a live component: "id" (+ the id offset) re-keys
// it, "editorOnly" sets the flag (only the literal true is true).
void ReadRecord(BaseComponent* pComponent, const rapidjson::Value& value, bool& editorOnly);
// The object that starts a component record: "id", then "editorOnly".
rapidjson::Value WriteRecord(const BaseComponent* pComponent, bool editorOnly, JsonAllocator& allocator);

// The file scene being read, else the active scene when it is a file scene.
FileScene* GetActiveFileScene();

// Every model of the trees below roots (a scene's, given its roots).
std::vector<ModelComponent*> ModelsBelow(const std::vector<GameObject*>& roots);
// Why the material of id may not leave a scene whose roots these are (its
// models would be left drawing with a deleted one): "2 models draw with
// it: ..."; empty when none does.
std::string MaterialInUse(const std::vector<GameObject*>& roots, unsigned int materialId);
}

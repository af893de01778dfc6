#pragma once
#include <string_view>

class Material;
struct SceneContext;

// What the file scene asks of the scene's material manager. Kept in one
// place because the material classes live in the graphics module.
namespace SceneMaterials
{
// The built-in material of entry 0, or null when the graphics module has
// no default material type.
Material* CreateDefault(const SceneContext& context);
// The manager takes the material over under id. False when it did not (no
// manager, or the id is taken): the material is still the caller's.
// what names the material in the manager's refusal.
bool Add(const SceneContext& context, Material* pMaterial, unsigned int id, std::wstring_view what);
// The manager deletes the material of id.
void Remove(const SceneContext& context, unsigned int id);
// A material the manager never got.
void Destroy(Material* pMaterial);
}

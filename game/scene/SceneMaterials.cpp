/*
 * Lets the file scene create, register, remove and delete materials through the scene's material
 * manager. When the manager header is absent at compile time, every function becomes a stub and
 * the default material is null.
 */
#include "game/scene/SceneMaterials.h"

#include "engine/scene/SceneContext.h"

// The graphics module's material classes arrive separately; until they do
// there is no material to manage and every call is a no-op.
#if __has_include("engine/graphics/MaterialManager.h")
#include "engine/graphics/DiffuseMaterial.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MaterialManager.h"
// Set only when the manager header exists; each function below chooses its body by it.
#define TARNWICK_HAS_MATERIALS 1
#endif

namespace SceneMaterials
{
Material* CreateDefault(const SceneContext&)
{
#ifdef TARNWICK_HAS_MATERIALS
    // Returned unowned: it passes to the manager only through a successful Add, and otherwise the
    // caller frees it with Destroy.
    auto* pMaterial = new DiffuseMaterial();
    pMaterial->SetDiffuseTexture(L"Resources/Textures/Chair_Dark.dds");
    return pMaterial;
#else
    return nullptr;
#endif
}

#ifdef TARNWICK_HAS_MATERIALS
bool Add(const SceneContext& context, Material* pMaterial, unsigned int id, std::wstring_view what)
{
    // The id is cast to int for the manager. False when there is no manager, and the material then
    // stays with the caller.
    return context.pMaterialManager && context.pMaterialManager->AddMaterial(pMaterial, static_cast<int>(id), what);
}

void Remove(const SceneContext& context, unsigned int id)
{
    if (context.pMaterialManager)
        context.pMaterialManager->RemoveMaterial(static_cast<int>(id));
}

void Destroy(Material* pMaterial) { delete pMaterial; }
#else
// Without materials, Add reports success, so callers go on as if the material were taken.
bool Add(const SceneContext&, Material*, unsigned int, std::wstring_view) { return true; }
void Remove(const SceneContext&, unsigned int) {}
void Destroy(Material*) {}
#endif
}

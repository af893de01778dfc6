#include "game/registry/RegisterTypes.h"
#include "game/registry/TypeRegistration.h"

#include "engine/graphics/DiffuseMaterial.h"
#include "engine/graphics/ModelComponent.h"
#include "game/editor/DiffuseMaterialEditor.h"
#include "game/editor/ModelComponentEditor.h"

// The engine's own component and material types with their inspectors.
void RegisterEngineTypes()
{
    TypeRegistration::MaterialType<DiffuseMaterial, DiffuseMaterialEditor>("DiffuseMaterial");
    TypeRegistration::Component<ModelComponent, ModelComponentEditor>("Model");
}

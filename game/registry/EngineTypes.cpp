#include "engine/graphics/DiffuseMaterial.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundComponent.h"
#include "game/editor/CameraComponentEditor.h"
#include "game/editor/DiffuseMaterialEditor.h"
#include "game/editor/ModelComponentEditor.h"
#include "game/editor/SoundComponentEditor.h"
#include "game/editor/TransformComponentEditor.h"
#include "game/registry/RegisterTypes.h"
#include "game/registry/TypeRegistration.h"

// The engine's own component and material types with their inspectors.
void RegisterEngineTypes()
{
    TypeRegistration::Component<TransformComponent, TransformComponentEditor>("Transform");
    TypeRegistration::Component<CameraComponent, CameraComponentEditor>("Camera");
    TypeRegistration::Component<SoundComponent, SoundComponentEditor>("Sound");
    TypeRegistration::MaterialType<DiffuseMaterial, DiffuseMaterialEditor>("DiffuseMaterial");
    TypeRegistration::Component<ModelComponent, ModelComponentEditor>("Model");
}

/*
 * Registers the engine's built-in components and the diffuse material, each with its creator, its
 * runtime type and an inspector creator under the same key.
 */
#include "engine/graphics/DiffuseMaterial.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundComponent.h"
#include "game/editor/CameraComponentEditor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ControllerComponent.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBodyComponent.h"
#include "game/editor/BoxColliderEditor.h"
#include "game/editor/ControllerComponentEditor.h"
#include "game/editor/MeshColliderEditor.h"
#include "game/editor/RigidBodyComponentEditor.h"
#include "game/editor/DiffuseMaterialEditor.h"
#include "game/editor/ModelComponentEditor.h"
#include "game/editor/SoundComponentEditor.h"
#include "game/editor/TransformComponentEditor.h"
#include "game/registry/RegisterTypes.h"
#include "game/registry/TypeRegistration.h"

namespace
{
// Used for the Controller key in place of the default creator, which constructs with no arguments;
// every controller made from a scene file starts from these fixed arguments before its inspector
// reads the record.
BaseComponent* CreateController()
{
    return new ControllerComponent(L"Character", PhysCapsuleClimbingMode::Easy, 2.0f, 5.0f);
}
}

// The engine's own component and material types with their inspectors.
void RegisterEngineTypes()
{
    // Every object needs this one: CreateGameObject makes a transform inspector only when this key
    // is registered, and ReadGameObject reads a record named Transform or TransformComponent
    // through that inspector instead of creating a component.
    TypeRegistration::Component<TransformComponent, TransformComponentEditor>("Transform");
    TypeRegistration::Component<CameraComponent, CameraComponentEditor>("Camera");
    TypeRegistration::Component<SoundComponent, SoundComponentEditor>("Sound");
    TypeRegistration::MaterialType<DiffuseMaterial, DiffuseMaterialEditor>("DiffuseMaterial");
    TypeRegistration::Component<ModelComponent, ModelComponentEditor>("Model");
    TypeRegistration::Component<RigidBodyComponent, RigidBodyComponentEditor>("RigidBody");
    TypeRegistration::Component<BoxCollider, BoxColliderEditor>("BoxCollider");
    TypeRegistration::Component<MeshCollider, MeshColliderEditor>("MeshCollider");
    TypeRegistration::Component<ControllerComponent, ControllerComponentEditor>("Controller", &CreateController);
}

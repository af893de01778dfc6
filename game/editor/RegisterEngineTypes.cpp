/*
 * Registers the engine's components, each with its inspector, and the diffuse material with its
 * editor, under fixed names. It then registers each asset window's name with a factory in
 * EditorWindowRegistry. Only the controller is given a factory of its own, so every controller
 * made through this registration starts from the same constructor arguments. The windows share one
 * template factory.
 */
#include "game/editor/RegisterEngineTypes.h"

#include "engine/graphics/DiffuseMaterial.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ControllerComponent.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBodyComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundComponent.h"
#include "game/editor/BoxColliderEditor.h"
#include "game/editor/CameraComponentEditor.h"
#include "game/editor/ControllerComponentEditor.h"
#include "game/editor/DiffuseMaterialEditor.h"
#include "game/editor/FontEditorWindow.h"
#include "game/editor/MaterialEditorWindow.h"
#include "game/editor/MeshColliderEditor.h"
#include "game/editor/ModelComponentEditor.h"
#include "game/editor/ModelEditorWindow.h"
#include "game/editor/ParticleEmitterComponentEditor.h"
#include "game/editor/PrefabEditorWindow.h"
#include "game/editor/RigidBodyComponentEditor.h"
#include "game/editor/SoundComponentEditor.h"
#include "game/editor/SpriteComponentEditor.h"
#include "game/editor/SpriteEditorWindow.h"
#include "game/editor/TextComponentEditor.h"
#include "game/editor/TransformComponentEditor.h"
#include "game/registry/EditorWindowRegistry.h"
#include "game/registry/TypeRegistration.h"

namespace
{
BaseComponent* CreateController()
{
    // The arguments are fixed here and apply to each controller this factory makes.
    return new ControllerComponent(L"Character", PhysCapsuleClimbingMode::Easy, 2.0f, 5.0f);
}

// Each instantiation is a plain function from FileScene* to EditorWindow*, the form Register
// takes; each window type therefore needs a constructor taking a FileScene*.
template <typename Window>
EditorWindow* MakeWindow(FileScene* pOwner)
{
    return new Window(pOwner);
}
}

void RegisterEngineTypes()
{
    // The scene, graphics, sound and physics components and the diffuse material.
    TypeRegistration::Component<TransformComponent, TransformComponentEditor>("Transform");
    TypeRegistration::Component<CameraComponent, CameraComponentEditor>("Camera");
    TypeRegistration::Component<SoundComponent, SoundComponentEditor>("Sound");
    TypeRegistration::MaterialType<DiffuseMaterial, DiffuseMaterialEditor>("DiffuseMaterial");
    TypeRegistration::Component<ModelComponent, ModelComponentEditor>("Model");
    TypeRegistration::Component<RigidBodyComponent, RigidBodyComponentEditor>("RigidBody");
    TypeRegistration::Component<BoxCollider, BoxColliderEditor>("BoxCollider");
    TypeRegistration::Component<MeshCollider, MeshColliderEditor>("MeshCollider");
    // This is the only registration given a factory function; the others pass just the name.
    TypeRegistration::Component<ControllerComponent, ControllerComponentEditor>("Controller", &CreateController);

    // The screen-space components (sprites and texts) and the particle emitter.
    TypeRegistration::Component<SpriteComponent, SpriteComponentEditor>("Sprite");
    TypeRegistration::Component<TextComponent, TextComponentEditor>("Text");
    TypeRegistration::Component<ParticleEmitterComponent, ParticleEmitterComponentEditor>("ParticleEmitter");

    // The asset windows an editing host may open; an editing host may add its own.
    EditorWindowRegistry::Register("Font", &MakeWindow<FontEditorWindow>);
    EditorWindowRegistry::Register("Material", &MakeWindow<MaterialEditorWindow>);
    EditorWindowRegistry::Register("Model", &MakeWindow<ModelEditorWindow>);
    // This literal matches PrefabEditorWindow::WindowName and JsonKey but is not taken from them,
    // so renaming one leaves the others as they are.
    EditorWindowRegistry::Register("Prefab", &MakeWindow<PrefabEditorWindow>);
    EditorWindowRegistry::Register("Sprite", &MakeWindow<SpriteEditorWindow>);
}

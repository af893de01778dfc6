/*
 * Registers the player-side components, each with a default creator, its runtime type and an
 * inspector creator under the key scene files use.
 */
#include "game/registry/RegisterTypes.h"
#include "game/registry/TypeRegistration.h"
#include "gameplay/components/AudioListenerComponentEditor.h"
#include "gameplay/components/CameraRotationComponentEditor.h"
#include "gameplay/components/CaptureMouseComponentEditor.h"
#include "gameplay/components/CharacterComponentEditor.h"
#include "gameplay/components/ColorChangeComponentEditor.h"
#include "gameplay/components/ColorCollisionComponentEditor.h"
#include "gameplay/components/ColorModelComponentEditor.h"
#include "gameplay/components/GameStateEditor.h"
#include "gameplay/components/ProjectGroundComponentEditor.h"
#include "gameplay/components/SpringArmComponentEditor.h"
#include "gameplay/components/TestEditorComponentEditor.h"
#include "gameplay/components/TrackObjectComponentEditor.h"

// The game's state, the player, the colour switch, the camera rig and the
// small helpers around them, with their inspectors.
void RegisterPlayerTypes()
{
    // A record's member name reaches ComponentRegistry::Create and the inspector lookup unchanged,
    // so a scene file whose member name matches no key here gets no component for that record:
    // ReadComponent returns when the creator gives null.
    TypeRegistration::Component<GameState, GameStateEditor>("GameState");
    // The inspector is made under this same key and deserialises the record after the component
    // has joined its object, so the component's constructor runs with no file data.
    TypeRegistration::Component<CharacterComponent, CharacterComponentEditor>("Character");
    TypeRegistration::Component<ColorChangeComponent, ColorChangeComponentEditor>("ColorChange");
    TypeRegistration::Component<ColorCollisionComponent, ColorCollisionComponentEditor>("ColorCollision");
    TypeRegistration::Component<ColorModelComponent, ColorModelComponentEditor>("ColorModel");
    TypeRegistration::Component<CameraRotationComponent, CameraRotationComponentEditor>("CameraRotation");
    TypeRegistration::Component<SpringArmComponent, SpringArmComponentEditor>("SpringArm");
    TypeRegistration::Component<TrackObjectComponent, TrackObjectComponentEditor>("TrackObject");
    TypeRegistration::Component<ProjectGroundComponent, ProjectGroundComponentEditor>("ProjectGround");
    TypeRegistration::Component<CaptureMouseComponent, CaptureMouseComponentEditor>("CaptureMouse");
    TypeRegistration::Component<AudioListenerComponent, AudioListenerComponentEditor>("AudioListener");
    TypeRegistration::Component<TestEditorComponent, TestEditorComponentEditor>("TestEditor");
}

/*
 * Registers each gameplay component type together with its inspector type and a name, one
 * TypeRegistration::Component call per pair, in two groups. Only the editor headers are included;
 * each shown one includes its component's header, which is how the component types get here. The
 * names drop the Component suffix of the class, and AnimateOnPickup and GameState have none to
 * drop. Twenty-seven pairs are registered, one for each editor header included.
 */
#include "gameplay/components/RegisterGameplayComponents.h"

#include "game/registry/TypeRegistration.h"
#include "gameplay/components/AnimateOnPickupEditor.h"
#include "gameplay/components/AudioListenerComponentEditor.h"
#include "gameplay/components/BoxJumpComponentEditor.h"
#include "gameplay/components/ButtonComponentEditor.h"
#include "gameplay/components/CameraRotationComponentEditor.h"
#include "gameplay/components/CaptureMouseComponentEditor.h"
#include "gameplay/components/CharacterComponentEditor.h"
#include "gameplay/components/ColorChangeComponentEditor.h"
#include "gameplay/components/ColorCollisionComponentEditor.h"
#include "gameplay/components/ColorModelComponentEditor.h"
#include "gameplay/components/DeathZoneComponentEditor.h"
#include "gameplay/components/GameStateEditor.h"
#include "gameplay/components/HoverComponentEditor.h"
#include "gameplay/components/InitialForceComponentEditor.h"
#include "gameplay/components/KillPlayerComponentEditor.h"
#include "gameplay/components/MoveDirectionComponentEditor.h"
#include "gameplay/components/MoveRailComponentEditor.h"
#include "gameplay/components/PickupComponentEditor.h"
#include "gameplay/components/PlayerSpawnerComponentEditor.h"
#include "gameplay/components/PrefabComponentEditor.h"
#include "gameplay/components/ProjectGroundComponentEditor.h"
#include "gameplay/components/RotationComponentEditor.h"
#include "gameplay/components/SpringArmComponentEditor.h"
#include "gameplay/components/TestEditorComponentEditor.h"
#include "gameplay/components/TextLivesComponentEditor.h"
#include "gameplay/components/TextPointComponentEditor.h"
#include "gameplay/components/TrackObjectComponentEditor.h"

// To add another component, include its editor header above and add a call with the component type
// first and the editor second.
void RegisterGameplayComponents()
{
    // The game's level components (death zones and respawning, pickups, props,
    // bounce boxes, screen buttons and counters) with their inspectors.
    TypeRegistration::Component<DeathZoneComponent, DeathZoneComponentEditor>("DeathZone");
    TypeRegistration::Component<KillPlayerComponent, KillPlayerComponentEditor>("KillPlayer");
    // The game state links to this spawner, and ProjectGround, SpringArm and TrackObject each
    // follow the spawner's SpawnedPlayer through it.
    TypeRegistration::Component<PlayerSpawnerComponent, PlayerSpawnerComponentEditor>("PlayerSpawner");
    TypeRegistration::Component<PickupComponent, PickupComponentEditor>("Pickup");
    // Its editor builds a hidden preview instance below the placeholder while editing; in a game,
    // the placeholder swaps itself for the prefab.
    TypeRegistration::Component<PrefabComponent, PrefabComponentEditor>("Prefab");
    TypeRegistration::Component<InitialForceComponent, InitialForceComponentEditor>("InitialForce");
    TypeRegistration::Component<MoveRailComponent, MoveRailComponentEditor>("MoveRail");
    TypeRegistration::Component<HoverComponent, HoverComponentEditor>("Hover");
    // Its editor lists only RotationSpeed; Angles, the spin accumulated at run time, is not among
    // its fields.
    TypeRegistration::Component<RotationComponent, RotationComponentEditor>("Rotation");
    TypeRegistration::Component<MoveDirectionComponent, MoveDirectionComponentEditor>("MoveDirection");
    TypeRegistration::Component<AnimateOnPickup, AnimateOnPickupEditor>("AnimateOnPickup");
    TypeRegistration::Component<BoxJumpComponent, BoxJumpComponentEditor>("BoxJump");
    TypeRegistration::Component<ButtonComponent, ButtonComponentEditor>("Button");
    // TextLives and TextPoint read GameState::GetCurrent each frame and leave their text untouched
    // until a current game state exists.
    TypeRegistration::Component<TextLivesComponent, TextLivesComponentEditor>("TextLives");
    TypeRegistration::Component<TextPointComponent, TextPointComponentEditor>("TextPoint");

    // The game's state, the player, the colour switch, the camera rig and the
    // small helpers around them, with their inspectors.
    TypeRegistration::Component<GameState, GameStateEditor>("GameState");
    TypeRegistration::Component<CharacterComponent, CharacterComponentEditor>("Character");
    TypeRegistration::Component<ColorChangeComponent, ColorChangeComponentEditor>("ColorChange");
    TypeRegistration::Component<ColorCollisionComponent, ColorCollisionComponentEditor>("ColorCollision");
    TypeRegistration::Component<ColorModelComponent, ColorModelComponentEditor>("ColorModel");
    TypeRegistration::Component<CameraRotationComponent, CameraRotationComponentEditor>("CameraRotation");
    // SpringArm clears the subject set on its camera when it is destroyed.
    TypeRegistration::Component<SpringArmComponent, SpringArmComponentEditor>("SpringArm");
    TypeRegistration::Component<TrackObjectComponent, TrackObjectComponentEditor>("TrackObject");
    // ProjectGround, like SpringArm, inverts the spawned player's controller ignore groups to
    // filter its downward ray.
    TypeRegistration::Component<ProjectGroundComponent, ProjectGroundComponentEditor>("ProjectGround");
    TypeRegistration::Component<CaptureMouseComponent, CaptureMouseComponentEditor>("CaptureMouse");
    TypeRegistration::Component<AudioListenerComponent, AudioListenerComponentEditor>("AudioListener");
    // TestEditor holds one transform reference and does nothing at run time.
    TypeRegistration::Component<TestEditorComponent, TestEditorComponentEditor>("TestEditor");
}

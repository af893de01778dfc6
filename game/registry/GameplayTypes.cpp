/*
 * Registers the gameplay components, each under the member name its scene-file records use,
 * through default creators that construct the type with no arguments.
 */
#include "game/registry/RegisterTypes.h"
#include "game/registry/TypeRegistration.h"
#include "gameplay/components/AnimateOnPickupEditor.h"
#include "gameplay/components/BoxJumpComponentEditor.h"
#include "gameplay/components/ButtonComponentEditor.h"
#include "gameplay/components/DeathZoneComponentEditor.h"
#include "gameplay/components/HoverComponentEditor.h"
#include "gameplay/components/InitialForceComponentEditor.h"
#include "gameplay/components/KillPlayerComponentEditor.h"
#include "gameplay/components/MoveDirectionComponentEditor.h"
#include "gameplay/components/MoveRailComponentEditor.h"
#include "gameplay/components/PickupComponentEditor.h"
#include "gameplay/components/PlayerSpawnerComponentEditor.h"
#include "gameplay/components/PrefabComponentEditor.h"
#include "gameplay/components/RotationComponentEditor.h"
#include "gameplay/components/TextLivesComponentEditor.h"
#include "gameplay/components/TextPointComponentEditor.h"

// The game's level components (death zones and respawning, pickups, props,
// bounce boxes, screen buttons and counters) with their inspectors.
void RegisterGameplayTypes()
{
    // Each call adds three entries under one key: the component creator, the type's id, and an
    // inspector creator that casts the target down with dynamic_cast, so a component of another
    // type gets no inspector rather than a wrong one.
    TypeRegistration::Component<DeathZoneComponent, DeathZoneComponentEditor>("DeathZone");
    TypeRegistration::Component<KillPlayerComponent, KillPlayerComponentEditor>("KillPlayer");
    TypeRegistration::Component<PlayerSpawnerComponent, PlayerSpawnerComponentEditor>("PlayerSpawner");
    TypeRegistration::Component<PickupComponent, PickupComponentEditor>("Pickup");
    TypeRegistration::Component<PrefabComponent, PrefabComponentEditor>("Prefab");
    TypeRegistration::Component<InitialForceComponent, InitialForceComponentEditor>("InitialForce");
    TypeRegistration::Component<MoveRailComponent, MoveRailComponentEditor>("MoveRail");
    TypeRegistration::Component<HoverComponent, HoverComponentEditor>("Hover");
    TypeRegistration::Component<RotationComponent, RotationComponentEditor>("Rotation");
    TypeRegistration::Component<MoveDirectionComponent, MoveDirectionComponentEditor>("MoveDirection");
    // Here the key equals the class name; lookups use only the key string, not how it relates to
    // the class name.
    TypeRegistration::Component<AnimateOnPickup, AnimateOnPickupEditor>("AnimateOnPickup");
    TypeRegistration::Component<BoxJumpComponent, BoxJumpComponentEditor>("BoxJump");
    TypeRegistration::Component<ButtonComponent, ButtonComponentEditor>("Button");
    TypeRegistration::Component<TextLivesComponent, TextLivesComponentEditor>("TextLives");
    // The call order matters only for a key registered twice, where the later creator replaces the
    // earlier one; Keys returns the names sorted, not in this order.
    TypeRegistration::Component<TextPointComponent, TextPointComponentEditor>("TextPoint");
}

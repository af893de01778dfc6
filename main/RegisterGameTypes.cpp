/*
 * Fills the type registries by calling, in turn, the engine's registration and then the gameplay
 * modules' components, events, post effects and materials registrations.
 */
#include "main/RegisterGameTypes.h"

#include "game/editor/RegisterEngineTypes.h"
#include "gameplay/components/RegisterGameplayComponents.h"
#include "gameplay/events/RegisterGameplayEvents.h"
#include "gameplay/materials/RegisterGameplayMaterials.h"
#include "gameplay/posteffects/RegisterGameplayPostEffects.h"

void RegisterGameTypes()
{
    RegisterEngineTypes();
    RegisterGameplayComponents();
    RegisterGameplayEvents();
    RegisterGameplayPostEffects();
    RegisterGameplayMaterials();
}

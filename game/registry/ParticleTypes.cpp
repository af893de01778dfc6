/*
 * Registers the particle emitter under ParticleEmitter with a default creator and the inspector
 * its records are read through.
 */
#include "engine/graphics/ParticleEmitterComponent.h"
#include "game/editor/ParticleEmitterComponentEditor.h"
#include "game/registry/RegisterTypes.h"
#include "game/registry/TypeRegistration.h"

// The particle emitter with its inspector.
void RegisterParticleTypes()
{
    TypeRegistration::Component<ParticleEmitterComponent, ParticleEmitterComponentEditor>("ParticleEmitter");
}

#include "game/registry/RegisterTypes.h"
#include "game/registry/TypeRegistration.h"

// The engine's own component and material types with their inspectors.
void RegisterEngineTypes()
{
}

/*
 * Runs every registration list once, whether it is first reached from the start-up initialiser
 * below or from an explicit call.
 */
#include "game/registry/RegisterTypes.h"

#include "engine/core/Logger.h"
#include "game/registry/RegistryMap.h"
#include "platform/strings/WideString.h"

namespace
{
void RegisterAllTypes()
{
    RegisterEngineTypes();
    RegisterPlayerTypes();
    RegisterScreenSpaceTypes();
    RegisterEventTypes();
    RegisterGameplayTypes();
    RegisterParticleTypes();
    RegisterPostEffectTypes();
    RegisterMaterialTypes();
}

// Filled before main runs.
[[maybe_unused]] const bool g_TypesRegisteredAtStart = (EnsureTypesRegistered(), true);
}

void EnsureTypesRegistered()
{
    // The static's initialiser runs only once, so later calls do nothing; a key repeated by a
    // later list replaces the earlier creator.
    static const bool registered = (RegisterAllTypes(), true);
    (void)registered;
}

void WarnNotSerializeable(const std::string& key)
{
    Logger::LogWarning(L"Object of type " + WidenBytes(key) + L" not serializeable!");
}

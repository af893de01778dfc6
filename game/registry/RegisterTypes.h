#pragma once

// The registration lists. Each adds its (key, creator) pairs to the
// registries; EnsureTypesRegistered calls every one of them, explicitly, so
// no registration can be dropped by the linker.
void RegisterEngineTypes();
void RegisterPlayerTypes();
void RegisterScreenSpaceTypes();
void RegisterEventTypes();
void RegisterGameplayTypes();
void RegisterParticleTypes();
void RegisterPostEffectTypes();
void RegisterMaterialTypes();

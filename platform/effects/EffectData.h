#pragma once
#include "platform/effects/EffectPassRecord.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectUniformRing.h"
#include "platform/effects/EffectVariableRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EffectData;
class EffectProgram;
struct GpuContextToken;
class EffectStateObjects;

class EffectTechniqueRecord
{
public:
    const EffectData* pOwner = nullptr;
    std::string Name;
    std::string Group; // its fxgroup; empty: none
    std::vector<std::unique_ptr<EffectPassRecord>> Passes;
};

// Everything an effect owns.
class EffectData
{
public:
    EffectData();
    ~EffectData();
    EffectData(const EffectData&) = delete;
    EffectData& operator=(const EffectData&) = delete;

    EffectVariableRecord* FindVariable(const std::string& name) const;

    std::string Name;
    std::vector<std::unique_ptr<EffectVariableRecord>> Variables;
    std::vector<std::unique_ptr<EffectTechniqueRecord>> TechniqueRecords;
    std::vector<std::unique_ptr<EffectTechnique>> Techniques;
    std::vector<std::unique_ptr<EffectProgram>> Programs;
    std::unique_ptr<EffectStateObjects> States;
    EffectUniformRing Uniforms;
    bool HasDevice = false;
    // The device's context liveness: once the context is gone the effect
    // only forgets its GL names.
    std::shared_ptr<GpuContextToken> Token;
    // Bumped by every variable change; programs upload when theirs is older.
    std::uint64_t Generation = 1;
};

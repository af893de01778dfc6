#include "platform/effects/EffectData.h"

#include "platform/effects/EffectProgram.h"
#include "platform/effects/EffectStateObjects.h"

EffectData::EffectData() = default;
EffectData::~EffectData() = default;

EffectVariableRecord* EffectData::FindVariable(const std::string& name) const
{
    for (const auto& v : Variables)
        if (v->Name == name)
            return v.get();
    return nullptr;
}

/*
 * Releases an effect's GPU side according to its context token. A live context is told to forget
 * each program's handle. A lost one only has the programs and the uniform ring drop their names.
 * No token does neither.
 */
#include "platform/effects/EffectData.h"

#include "platform/effects/EffectProgram.h"
#include "platform/effects/EffectStateObjects.h"
#include "platform/gpu/GpuInternal.h"

EffectData::EffectData() = default;
EffectData::~EffectData()
{
    if (Token && Token->Alive && Token->pContext)
        for (auto& program : Programs)
            GpuInternal::ForgetProgram(Token->pContext, program->Handle());
    if (Token && !Token->Alive)
    {
        for (auto& program : Programs)
            program->Forget();
        Uniforms.Forget();
    }
}

EffectVariableRecord* EffectData::FindVariable(const std::string& name) const
{
    for (const auto& v : Variables)
        if (v->Name == name)
            return v.get();
    return nullptr;
}

#pragma once
#include "engine/graphics/ParticleEmitterComponent.h"
#include "game/editor/EditorBase.h"

// Reads, writes and edits a particle emitter's settings, pool, texture path
// and re-emission switch. Reading only stores them: the pool, buffer and
// texture are made when the component initialises, after the whole record
// is read.
class ParticleEmitterComponentEditor final : public EditorBase<ParticleEmitterComponent>
{
public:
    ParticleEmitterComponentEditor(const std::string& name, ParticleEmitterComponent* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static const Table Fields;

    static ParticleSettings& Settings(ParticleEmitterComponent& emitter) { return emitter.GetSettings(); }
    bool ReadParticleCount(const Field& field, const rapidjson::Value* pMember);
    bool ReadStartParticles(const Field& field, const rapidjson::Value* pMember);
};

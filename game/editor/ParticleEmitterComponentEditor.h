#pragma once
#include "engine/graphics/ParticleEmitterComponent.h"
#include "game/editor/EditorBase.h"

// Reads, writes and edits a particle emitter's settings, pool, texture path
// and re-emission switch.
class ParticleEmitterComponentEditor final : public EditorBase<ParticleEmitterComponent>
{
public:
    ParticleEmitterComponentEditor(const std::string& name, ParticleEmitterComponent* pTarget)
        : EditorBase(name, pTarget)
    {
    }

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

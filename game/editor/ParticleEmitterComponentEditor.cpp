#include "game/editor/ParticleEmitterComponentEditor.h"

#include "engine/core/Logger.h"

#include <string>
#include <string_view>

namespace
{
// A count above the limit would hold the load for minutes and take
// gigabytes: refused, and the field keeps its value.
bool WithinLimit(std::string_view key, long long count)
{
    if (count <= static_cast<long long>(ParticleEmitterComponent::MaxParticles))
        return true;
    Logger::LogWarning(L"ParticleEmitterComponentEditor> \"" + std::wstring(key.begin(), key.end()) + L"\" " +
                       std::to_wstring(count) + L" is above the limit of " +
                       std::to_wstring(ParticleEmitterComponent::MaxParticles) + L" particles: refused");
    return false;
}
}

// The pool is not rebuilt on the panel: a new count takes effect with a new
// component; a dropped texture path loads with the next Initialize. The key
// says "Reactivate" but its true stops re-emission.
const ParticleEmitterComponentEditor::Table ParticleEmitterComponentEditor::Fields{
    {
        Field::Of<&ParticleEmitterComponentEditor::Settings>("Settings"),
        Field::Of<&ParticleEmitterComponent::GetParticleCount, &ParticleEmitterComponent::SetParticleCount>(
            "ParticleCount")
            .ReadWith<&ParticleEmitterComponentEditor::ReadParticleCount>(),
        Field::Of<&ParticleEmitterComponent::GetStartParticles, &ParticleEmitterComponent::SetStartParticles>(
            "StartParticles")
            .Labelled("Start Particles")
            .ReadWith<&ParticleEmitterComponentEditor::ReadStartParticles>(),
        Field::Of<&ParticleEmitterComponent::GetAssetFile, &ParticleEmitterComponent::SetAssetFile>("AssetFile")
            .ReadOnly()
            .Drops(EditorGui::SpritePayload),
        Field::Of<&ParticleEmitterComponent::GetDontReactivate, &ParticleEmitterComponent::SetDontReactivate>(
            "Reactivate")
            .Labelled("Dont Reactivate"),
    },
    {"Settings", "ParticleCount", "StartParticles", "Reactivate", "AssetFile"}};

bool ParticleEmitterComponentEditor::ReadParticleCount(const Field& field, const rapidjson::Value* pMember)
{
    int count = GetTarget()->GetParticleCount();
    if (!JsonReadInt(count, field.Key, pMember) || !WithinLimit(field.Key, count))
        return false;
    GetTarget()->SetParticleCount(count);
    return true;
}

bool ParticleEmitterComponentEditor::ReadStartParticles(const Field& field, const rapidjson::Value* pMember)
{
    unsigned int start = GetTarget()->GetStartParticles();
    if (!JsonReadUInt(start, field.Key, pMember) || !WithinLimit(field.Key, start))
        return false;
    GetTarget()->SetStartParticles(start);
    return true;
}

/*
 * Ties each of the twelve particle-settings fields to its file key, panel label and float count,
 * and reads or writes a settings record by walking that one table in order. Both functions get
 * each field's address from the member's Place function. Adding a field therefore means adding one
 * table row whose Count matches the field's number of floats.
 */
#include "game/editor/ParticleSettingsMembers.h"

#include "engine/graphics/ParticleSettings.h"
#include "game/json/JsonHelpers.h"

namespace ParticleSettingsMembers
{
// The record keeps the maximum emitter range before the minimum one; the
// file gives "MinER" first.
const Member Members[MemberCount] = {
    {"minSize", "Min Size", 1, [](ParticleSettings& s) { return &s.MinSize; }},
    {"maxSize", "Max Size", 1, [](ParticleSettings& s) { return &s.MaxSize; }},
    {"MinEnergy", "Min Lifetime", 1, [](ParticleSettings& s) { return &s.MinEnergy; }},
    {"MaxEnergy", "Max Lifetime", 1, [](ParticleSettings& s) { return &s.MaxEnergy; }},
    {"MinVelocity", "Min Velocity", 3, [](ParticleSettings& s) { return s.MinVelocity; }},
    {"MaxVelocity", "Max Velocity", 3, [](ParticleSettings& s) { return s.MaxVelocity; }},
    {"MinER", "Min Range", 1, [](ParticleSettings& s) { return &s.MinEmitterRange; }},
    {"MaxER", "Max Range", 1, [](ParticleSettings& s) { return &s.MaxEmitterRange; }},
    {"MinGrow", "Min Grow", 1, [](ParticleSettings& s) { return &s.MinGrow; }},
    {"MaxGrow", "Max Grow", 1, [](ParticleSettings& s) { return &s.MaxGrow; }},
    {"StartColor", "Start Color", 4, [](ParticleSettings& s) { return s.StartColor; }},
    {"EndColor", "End Color", 4, [](ParticleSettings& s) { return s.EndColor; }},
};
}

// Returns false, leaving target untouched, when JsonFindObject finds nothing under key; otherwise
// it returns true, even if every member was absent.
bool JsonReadParticleSettings(ParticleSettings& target, std::string_view key, const rapidjson::Value& object)
{
    const rapidjson::Value* pSettings = JsonFindObject(object, key);
    if (!pSettings)
        return false;
    for (const ParticleSettingsMembers::Member& member : ParticleSettingsMembers::Members)
    {
        // For Count 3 or 4, Place returns the array itself, so JsonReadFloats fills that many
        // consecutive floats, for example three for MinVelocity.
        float* pValue = member.Place(target);
        if (member.Count == 1)
            JsonReadFloat(*pValue, member.Key, *pSettings);
        else
            JsonReadFloats(pValue, member.Count, member.Key, *pSettings);
    }
    return true;
}

void JsonWriteParticleSettings(const ParticleSettings& value, std::string_view key, rapidjson::Value& object,
                               JsonAllocator& allocator)
{
    ParticleSettings settings = value; // the places are of a record that can be written
    // The members are gathered in a fresh object, which is attached under key only once, after the
    // loop.
    rapidjson::Value written(rapidjson::kObjectType);
    for (const ParticleSettingsMembers::Member& member : ParticleSettingsMembers::Members)
    {
        const float* pValue = member.Place(settings);
        if (member.Count == 1)
            JsonWriteFloat(*pValue, member.Key, written, allocator);
        else
            JsonWriteFloats(pValue, member.Count, member.Key, written, allocator);
    }
    JsonWriteValue(written, key, object, allocator);
}

#pragma once
#include "game/json/RapidJson.h"

#include <string_view>

struct ParticleSettings;

// A particle-settings record in files: one object of twelve members, read
// and written in one order, which is also the order of its panel block
// (EditorGui::ParticleSettingsFields).
namespace ParticleSettingsMembers
{
struct Member
{
    std::string_view Key;
    const char* Label;
    int Count; // 1 (a number), 3 (a velocity) or 4 (a colour)
    float* (*Place)(ParticleSettings& settings);
};

inline constexpr int MemberCount = 12;
extern const Member Members[MemberCount];
}

// Each member missing from the object leaves its fields unchanged.
bool JsonReadParticleSettings(ParticleSettings& target, std::string_view key, const rapidjson::Value& object);
void JsonWriteParticleSettings(const ParticleSettings& value, std::string_view key, rapidjson::Value& object,
                               JsonAllocator& allocator);

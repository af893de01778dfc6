/*
 * Reads, writes and draws a CharacterComponent's settings: the controller and model references,
 * then eight float tunings, then three clip names. Both kinds of value go through tables of key
 * and member pointer, so each of the three methods walks the same keys in the same order.
 */
#include "gameplay/components/CharacterComponentEditor.h"

#include <imgui.h>

namespace
{
// The tuning numbers in file and panel order.
struct NumberField
{
    const char* key;
    float CharacterComponent::*field;
};

// Two entries per line; the order here is the order of the file's keys and of the panel's rows.
constexpr NumberField Numbers[] = {
    {"Gravity", &CharacterComponent::Gravity},         {"JumpForce", &CharacterComponent::JumpForce},
    {"MaxVelocity", &CharacterComponent::MaxVelocity}, {"Speed", &CharacterComponent::Speed},
    {"SpeedUpTime", &CharacterComponent::SpeedUpTime}, {"SlowDownTime", &CharacterComponent::SlowDownTime},
    {"AirControl", &CharacterComponent::AirControl},   {"RotationOffsetDeg", &CharacterComponent::RotationOffsetDeg},
};

// Like NumberField, but for the wide-string clip names, which go through their own JSON and widget
// helpers.
struct TextField
{
    const char* key;
    std::wstring CharacterComponent::*field;
};

constexpr TextField Clips[] = {
    {"AnimationIdle", &CharacterComponent::AnimationIdle},
    {"AnimationRunning", &CharacterComponent::AnimationRunning},
    {"AnimationJumping", &CharacterComponent::AnimationJumping},
};
}

void CharacterComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    CharacterComponent* pCharacter = GetTarget();
    ReadReference(pCharacter->Controller, "Controller", object);
    ReadReference(pCharacter->Model, "Model", object);
    for (const NumberField& number : Numbers)
        JsonReadFloat(pCharacter->*number.field, number.key, object);
    for (const TextField& clip : Clips)
        JsonReadWideString(pCharacter->*clip.field, clip.key, object);
}

void CharacterComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    // Writing only reads the target, so a const pointer is enough here.
    const CharacterComponent* pCharacter = GetTarget();
    GenericPointerRef::Serialize(pCharacter->Controller, "Controller", object, allocator);
    GenericPointerRef::Serialize(pCharacter->Model, "Model", object, allocator);
    for (const NumberField& number : Numbers)
        JsonWriteFloat(pCharacter->*number.field, number.key, object, allocator);
    for (const TextField& clip : Clips)
        JsonWriteWideString(pCharacter->*clip.field, clip.key, object, allocator);
}

void CharacterComponentEditor::DrawContents()
{
    CharacterComponent* pCharacter = GetTarget();
    PointerReference<ControllerComponent>::DrawField(&pCharacter->Controller, "Controller");
    PointerReference<ModelComponent>::DrawField(&pCharacter->Model, "Model");
    for (const NumberField& number : Numbers)
        ImGui::DragFloat(number.key, &(pCharacter->*number.field), 1.0f, 0.0f, 0.0f, "%.3f");
    for (const TextField& clip : Clips)
        EditorGui::InputWideString(pCharacter->*clip.field, clip.key, false);
}

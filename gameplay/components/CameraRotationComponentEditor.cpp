/*
 * Reads, writes and draws CameraRotationComponent's nine float tunings by walking one table of key
 * and member-pointer pairs, so the file and the panel keep the same keys in the same order.
 */
#include "gameplay/components/CameraRotationComponentEditor.h"

#include <imgui.h>

namespace
{
// Pairs a JSON key, which is also the widget's label, with a pointer to a float member of the
// component.
struct NumberField
{
    const char* key;
    float CameraRotationComponent::*field;
};

// File and panel order.
constexpr NumberField Numbers[] = {
    {"MinVRotation", &CameraRotationComponent::MinVRotation},
    {"MaxVRotation", &CameraRotationComponent::MaxVRotation},
    {"VRotation", &CameraRotationComponent::VRotation},
    {"VRotationSpeed", &CameraRotationComponent::VRotationSpeed},
    {"MaxHRotation", &CameraRotationComponent::MaxHRotation},
    {"HRotation", &CameraRotationComponent::HRotation},
    {"HRotationSpeed", &CameraRotationComponent::HRotationSpeed},
    {"ControllerRotationSpeedH", &CameraRotationComponent::ControllerRotationSpeedH},
    {"ControllerRotationSpeedV", &CameraRotationComponent::ControllerRotationSpeedV},
};
}

void CameraRotationComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    for (const NumberField& number : Numbers)
        JsonReadFloat(GetTarget()->*number.field, number.key, object);
}

void CameraRotationComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    for (const NumberField& number : Numbers)
        JsonWriteFloat(GetTarget()->*number.field, number.key, object, allocator);
}

void CameraRotationComponentEditor::DrawContents()
{
    // With a minimum and a maximum both of 0, ImGui applies no clamp, so angles and speeds can be
    // dragged to any value, shown to three decimals.
    for (const NumberField& number : Numbers)
        ImGui::DragFloat(number.key, &(GetTarget()->*number.field), 1.0f, 0.0f, 0.0f, "%.3f");
}

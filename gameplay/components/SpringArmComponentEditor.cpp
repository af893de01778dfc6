/*
 * Reads, writes and draws the spring arm's camera reference and its two distances, under the same
 * keys in the same order in each method.
 */
#include "gameplay/components/SpringArmComponentEditor.h"

#include <imgui.h>

void SpringArmComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    SpringArmComponent* pArm = GetTarget();
    ReadReference(pArm->Camera, "Camera", object);
    JsonReadFloat(pArm->Distance, "Distance", object);
    JsonReadFloat(pArm->MinDistance, "MinDistance", object);
}

void SpringArmComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const SpringArmComponent* pArm = GetTarget();
    GenericPointerRef::Serialize(pArm->Camera, "Camera", object, allocator);
    JsonWriteFloat(pArm->Distance, "Distance", object, allocator);
    JsonWriteFloat(pArm->MinDistance, "MinDistance", object, allocator);
}

void SpringArmComponentEditor::DrawContents()
{
    SpringArmComponent* pArm = GetTarget();
    PointerReference<TransformComponent>::DrawField(&pArm->Camera, "Camera");
    // Both drags are unclamped (min and max are 0). Distance is also the ray length; MinDistance
    // only floors a hit, so with no hit the arm stays at Distance.
    ImGui::DragFloat("Distance", &pArm->Distance, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("MinDistance", &pArm->MinDistance, 1.0f, 0.0f, 0.0f, "%.3f");
}

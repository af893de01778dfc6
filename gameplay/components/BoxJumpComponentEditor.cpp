/*
 * Moves the bounce box's settings between JSON, the component and ImGui. The two references and
 * five numbers use the same keys for reading and writing, and drawing shows the same fields under
 * those names.
 */
#include "gameplay/components/BoxJumpComponentEditor.h"

void BoxJumpComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    BoxJumpComponent* pBox = GetTarget();
    // References go through ReadReference rather than a plain JSON read, since they name other
    // components rather than hold values.
    ReadReference(pBox->Event, "Event", object);
    ReadReference(pBox->Model, "Model", object);
    JsonReadFloat(pBox->JumpForce, "JumpForce", object);
    JsonReadFloat(pBox->MinIntensity, "MinIntensity", object);
    JsonReadFloat(pBox->MaxIntensity, "MaxIntensity", object);
    JsonReadFloat(pBox->AnimationTime, "AnimationTime", object);
    JsonReadInt(pBox->NumBoxJumps, "NumBoxJumps", object);
}

void BoxJumpComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const BoxJumpComponent* pBox = GetTarget();
    // Written in the order and under the keys used when reading, so a saved file reads back into
    // the same fields.
    GenericPointerRef::Serialize(pBox->Event, "Event", object, allocator);
    GenericPointerRef::Serialize(pBox->Model, "Model", object, allocator);
    JsonWriteFloat(pBox->JumpForce, "JumpForce", object, allocator);
    JsonWriteFloat(pBox->MinIntensity, "MinIntensity", object, allocator);
    JsonWriteFloat(pBox->MaxIntensity, "MaxIntensity", object, allocator);
    JsonWriteFloat(pBox->AnimationTime, "AnimationTime", object, allocator);
    JsonWriteInt(pBox->NumBoxJumps, "NumBoxJumps", object, allocator);
}

void BoxJumpComponentEditor::DrawContents()
{
    BoxJumpComponent* pBox = GetTarget();
    PointerReference<EventComponent>::DrawField(&pBox->Event, "Event");
    PointerReference<ModelComponent>::DrawField(&pBox->Model, "Model");
    // Bounds of 0 and 0 leave every drag unclamped. A zero or negative AnimationTime can be
    // entered, and the component's Update then ends the animation at once.
    ImGui::DragFloat("JumpForce", &pBox->JumpForce, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("MinIntensity", &pBox->MinIntensity, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("MaxIntensity", &pBox->MaxIntensity, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("AnimationTime", &pBox->AnimationTime, 1.0f, 0.0f, 0.0f, "%.3f");
    // Also unclamped: at 0 or below, the box removes its object as soon as its phase next passes
    // 1.
    ImGui::DragInt("NumBoxJumps", &pBox->NumBoxJumps, 1.0f, 0, 0, "%d");
}

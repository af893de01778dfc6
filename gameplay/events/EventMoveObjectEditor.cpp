/*
 * Loads, saves and draws an EventMoveObject's chain and its three-part move distance.
 */
#include "gameplay/events/EventMoveObjectEditor.h"

void EventMoveObjectEditor::DeserializeFields(const rapidjson::Value& object)
{
    ReadReference(GetTarget()->ChainEvent, "ChainEvent", object);
    JsonReadFloat3(GetTarget()->MoveDistance, "MoveDistance", object);
}

void EventMoveObjectEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    GenericPointerRef::Serialize(GetTarget()->ChainEvent, "ChainEvent", object, allocator);
    JsonWriteFloat3(GetTarget()->MoveDistance, "MoveDistance", object, allocator);
}

void EventMoveObjectEditor::DrawContents()
{
    PointerReference<EventComponent>::DrawField(&GetTarget()->ChainEvent, "ChainEvent");
    // XMFLOAT3 keeps x, y and z side by side, so the address of x lets DragFloat3 edit all three,
    // unclamped.
    ImGui::DragFloat3("MoveDistance", &GetTarget()->MoveDistance.x, 1.0f);
}

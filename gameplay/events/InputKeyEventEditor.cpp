/*
 * Loads, saves and draws an InputKeyEvent's event reference and its three inputs; ActionID is
 * neither saved nor read, since Initialize draws it at random.
 */
#include "gameplay/events/InputKeyEventEditor.h"

void InputKeyEventEditor::DeserializeFields(const rapidjson::Value& object)
{
    InputKeyEvent* pEvent = GetTarget();
    ReadReference(pEvent->Event, "Event", object);
    JsonReadInt(pEvent->KeyboardKey, "KeyboardKey", object);
    JsonReadInt(pEvent->MouseKey, "MouseKey", object);
    // GamepadKey is unsigned, so it is read and written with the unsigned helpers.
    JsonReadUInt(pEvent->GamepadKey, "GamepadKey", object);
}

void InputKeyEventEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const InputKeyEvent* pEvent = GetTarget();
    GenericPointerRef::Serialize(pEvent->Event, "Event", object, allocator);
    JsonWriteInt(pEvent->KeyboardKey, "KeyboardKey", object, allocator);
    JsonWriteInt(pEvent->MouseKey, "MouseKey", object, allocator);
    JsonWriteUInt(pEvent->GamepadKey, "GamepadKey", object, allocator);
}

void InputKeyEventEditor::DrawContents()
{
    InputKeyEvent* pEvent = GetTarget();
    PointerReference<EventComponent>::DrawField(&pEvent->Event, "Event");
    // The action registered at Initialize keeps the values it was made with.
    ImGui::DragInt("KeyboardKey", &pEvent->KeyboardKey, 1.0f, 0, 0, "%d");
    // Min and max at 0 leave the drag unclamped.
    ImGui::DragInt("MouseKey", &pEvent->MouseKey, 1.0f, 0, 0, "%d");
    // Only the low 16 bits reach the action, so a mask of 0x10001 acts as 0x0001.
    ImGui::DragScalar("GamepadKey", ImGuiDataType_U32, &pEvent->GamepadKey, 1.0f);
}

/*
 * Loads, saves and draws an EventActivate's two references and its flag, which the file and the
 * panel call Activate rather than ActiveFlag.
 */
#include "gameplay/events/EventActivateEditor.h"

void EventActivateEditor::DeserializeFields(const rapidjson::Value& object)
{
    EventActivate* pEvent = GetTarget();
    // References are read through ReadReference and written through GenericPointerRef::Serialize,
    // each under the same key.
    ReadReference(pEvent->ActivateObject, "ActivateObject", object);
    ReadReference(pEvent->ChainEvent, "ChainEvent", object);
    JsonReadBool(pEvent->ActiveFlag, "Activate", object);
}

void EventActivateEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const EventActivate* pEvent = GetTarget();
    GenericPointerRef::Serialize(pEvent->ActivateObject, "ActivateObject", object, allocator);
    GenericPointerRef::Serialize(pEvent->ChainEvent, "ChainEvent", object, allocator);
    JsonWriteBool(pEvent->ActiveFlag, "Activate", object, allocator);
}

void EventActivateEditor::DrawContents()
{
    EventActivate* pEvent = GetTarget();
    // The object is picked by its transform; Activate then switches that transform's game object.
    PointerReference<TransformComponent>::DrawField(&pEvent->ActivateObject, "ActivateObject");
    PointerReference<EventComponent>::DrawField(&pEvent->ChainEvent, "ChainEvent");
    ImGui::Checkbox("Activate", &pEvent->ActiveFlag);
}

/*
 * Loads, saves and draws an AfterTimeEvent's settings; the live Timer goes under the key
 * StartTime, so a file sets where counting begins.
 */
#include "gameplay/events/AfterTimeEventEditor.h"

void AfterTimeEventEditor::DeserializeFields(const rapidjson::Value& object)
{
    AfterTimeEvent* pEvent = GetTarget();
    ReadReference(pEvent->Event, "Event", object);
    JsonReadFloat(pEvent->EventTime, "EventTime", object);
    // A StartTime of 0.5 with EventTime 1 makes the first firing come after 0.5 seconds of scene
    // time.
    JsonReadFloat(pEvent->Timer, "StartTime", object);
    JsonReadBool(pEvent->Repeat, "Repeat", object);
}

void AfterTimeEventEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const AfterTimeEvent* pEvent = GetTarget();
    GenericPointerRef::Serialize(pEvent->Event, "Event", object, allocator);
    JsonWriteFloat(pEvent->EventTime, "EventTime", object, allocator);
    // Saving writes the timer as it stands, so a running event saves its progress as the start.
    JsonWriteFloat(pEvent->Timer, "StartTime", object, allocator);
    JsonWriteBool(pEvent->Repeat, "Repeat", object, allocator);
}

void AfterTimeEventEditor::DrawContents()
{
    AfterTimeEvent* pEvent = GetTarget();
    PointerReference<EventComponent>::DrawField(&pEvent->Event, "Event");
    ImGui::DragFloat("EventTime", &pEvent->EventTime, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("StartTime", &pEvent->Timer, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::Checkbox("Repeat", &pEvent->Repeat);
}

/*
 * Loads, saves and draws an EventLoadScene's chain and level path, reaching the component through
 * GetTarget at each use.
 */
#include "gameplay/events/EventLoadSceneEditor.h"

void EventLoadSceneEditor::DeserializeFields(const rapidjson::Value& object)
{
    ReadReference(GetTarget()->ChainEvent, "ChainEvent", object);
    // The path is a wide string, read and written with the wide-string JSON helpers.
    JsonReadWideString(GetTarget()->SceneName, "SceneName", object);
}

void EventLoadSceneEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    GenericPointerRef::Serialize(GetTarget()->ChainEvent, "ChainEvent", object, allocator);
    JsonWriteWideString(GetTarget()->SceneName, "SceneName", object, allocator);
}

void EventLoadSceneEditor::DrawContents()
{
    PointerReference<EventComponent>::DrawField(&GetTarget()->ChainEvent, "ChainEvent");
    EditorGui::InputWideString(GetTarget()->SceneName, "SceneName", false);
}

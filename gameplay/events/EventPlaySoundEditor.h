#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventPlaySound.h"

class EventPlaySoundEditor final : public EditorBase<EventPlaySound>
{
public:
    EventPlaySoundEditor(const std::string& name, EventPlaySound* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        ReadReference(GetTarget()->Sound, "Sound", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        GenericPointerRef::Serialize(GetTarget()->Sound, "Sound", object, allocator);
    }
    void DrawContents() override { PointerReference<SoundComponent>::DrawField(&GetTarget()->Sound, "Sound"); }
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/DeathZoneComponent.h"

class DeathZoneComponentEditor final : public EditorBase<DeathZoneComponent>
{
public:
    DeathZoneComponentEditor(const std::string& name, DeathZoneComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        JsonReadUInt(GetTarget()->TriggerTag, "TriggerTag", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        JsonWriteUInt(GetTarget()->TriggerTag, "TriggerTag", object, allocator);
    }
    void DrawContents() override;
};

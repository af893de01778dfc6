#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/AudioListenerComponent.h"

class AudioListenerComponentEditor final : public EditorBase<AudioListenerComponent>
{
public:
    AudioListenerComponentEditor(const std::string& name, AudioListenerComponent* pTarget) : EditorBase(name, pTarget)
    {
    }

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

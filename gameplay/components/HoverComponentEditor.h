#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/HoverComponent.h"

class HoverComponentEditor final : public EditorBase<HoverComponent>
{
public:
    HoverComponentEditor(const std::string& name, HoverComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        JsonReadFloat3(GetTarget()->HoverAmplitude, "HoverAmplitude", object);
        JsonReadFloat(GetTarget()->HoverTime, "HoverTime", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        JsonWriteFloat3(GetTarget()->HoverAmplitude, "HoverAmplitude", object, allocator);
        JsonWriteFloat(GetTarget()->HoverTime, "HoverTime", object, allocator);
    }
    void DrawContents() override
    {
        ImGui::DragFloat3("HoverAmplitude", &GetTarget()->HoverAmplitude.x, 1.0f);
        ImGui::DragFloat("HoverTime", &GetTarget()->HoverTime, 1.0f, 0.0f, 0.0f, "%.3f");
    }
};

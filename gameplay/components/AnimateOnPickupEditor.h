#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/AnimateOnPickup.h"

class AnimateOnPickupEditor final : public EditorBase<AnimateOnPickup>
{
public:
    AnimateOnPickupEditor(const std::string& name, AnimateOnPickup* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        JsonReadFloat(GetTarget()->GrowSize, "GrowSize", object);
        JsonReadFloat(GetTarget()->GrowTime, "GrowTime", object);
        JsonReadBool(GetTarget()->IsLive, "IsLive", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        JsonWriteFloat(GetTarget()->GrowSize, "GrowSize", object, allocator);
        JsonWriteFloat(GetTarget()->GrowTime, "GrowTime", object, allocator);
        JsonWriteBool(GetTarget()->IsLive, "IsLive", object, allocator);
    }
    void DrawContents() override
    {
        ImGui::DragFloat("GrowSize", &GetTarget()->GrowSize, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("GrowTime", &GetTarget()->GrowTime, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::Checkbox("IsLive", &GetTarget()->IsLive);
    }
};

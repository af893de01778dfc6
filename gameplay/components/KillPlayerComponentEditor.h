#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/KillPlayerComponent.h"

class KillPlayerComponentEditor final : public EditorBase<KillPlayerComponent>
{
public:
    KillPlayerComponentEditor(const std::string& name, KillPlayerComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        JsonReadPrefab(GetTarget()->DeathPrefab, "DeathPrefab", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        JsonWritePrefab(GetTarget()->DeathPrefab, "DeathPrefab", object, allocator);
    }
    void DrawContents() override { EditorGui::PrefabField(GetTarget()->DeathPrefab, "DeathPrefab"); }
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/TestEditorComponent.h"

class TestEditorComponentEditor final : public EditorBase<TestEditorComponent>
{
public:
    TestEditorComponentEditor(const std::string& name, TestEditorComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

#pragma once
#include "game/editor/TargetEditor.h"
#include "gameplay/posteffects/PostBloom.h"

// "intensity".
class PostBloomEditor final : public TargetEditor<PostBloom>
{
public:
    PostBloomEditor(const std::string& name, PostBloom* pTarget) : TargetEditor<PostBloom>(name, pTarget) {}

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

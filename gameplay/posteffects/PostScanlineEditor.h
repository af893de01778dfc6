#pragma once
#include "game/editor/TargetEditor.h"
#include "gameplay/posteffects/PostScanline.h"

// "scanlines", "intensity", "smoothnes" (so spelt in the files).
class PostScanlineEditor final : public TargetEditor<PostScanline>
{
public:
    PostScanlineEditor(const std::string& name, PostScanline* pTarget) : TargetEditor<PostScanline>(name, pTarget) {}

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

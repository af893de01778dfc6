/*
 * Gives the bloom an inspector whose field table binds the "intensity" key and the "Intensity"
 * label to the bloom's getter and setter.
 */
#pragma once
#include "game/editor/TargetEditor.h"
#include "gameplay/posteffects/PostBloom.h"

class PostBloomEditor final : public TargetEditor<PostBloom>
{
public:
    PostBloomEditor(const std::string& name, PostBloom* pTarget) : TargetEditor<PostBloom>(name, pTarget, Fields) {}

private:
    static inline const Table Fields{{
        Field::Of<&PostBloom::GetIntensity, &PostBloom::SetIntensity>("intensity").Labelled("Intensity"),
    }};
};

#pragma once
#include "game/editor/TargetEditor.h"
#include "gameplay/posteffects/PostVHSAberation.h"

// The aberration has no members of its own.
class PostVHSAberationEditor final : public TargetEditor<PostVHSAberation>
{
public:
    PostVHSAberationEditor(const std::string& name, PostVHSAberation* pTarget)
        : TargetEditor<PostVHSAberation>(name, pTarget)
    {
    }
};

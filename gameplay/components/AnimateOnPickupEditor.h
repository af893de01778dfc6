/*
 * Edits AnimateOnPickup through EditorBase's field table with only GrowSize, GrowTime and IsLive;
 * BaseScale, PulseTimer and LastSeen are not listed.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/AnimateOnPickup.h"

class AnimateOnPickupEditor final : public EditorBase<AnimateOnPickup>
{
public:
    AnimateOnPickupEditor(const std::string& name, AnimateOnPickup* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    static inline const Table Fields{{
        Field::Of<&AnimateOnPickup::GrowSize>("GrowSize"),
        Field::Of<&AnimateOnPickup::GrowTime>("GrowTime"),
        Field::Of<&AnimateOnPickup::IsLive>("IsLive"),
    }};
};

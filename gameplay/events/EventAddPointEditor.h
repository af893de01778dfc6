#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventAddPoint.h"

// The action has no members of its own.
class EventAddPointEditor final : public EditorBase<EventAddPoint>
{
public:
    EventAddPointEditor(const std::string& name, EventAddPoint* pTarget) : EditorBase(name, pTarget) {}
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventAddLive.h"

// The action has no members of its own.
class EventAddLiveEditor final : public EditorBase<EventAddLive>
{
public:
    EventAddLiveEditor(const std::string& name, EventAddLive* pTarget) : EditorBase(name, pTarget) {}
};

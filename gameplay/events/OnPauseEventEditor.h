/*
 * Lists the pause source's three settings for the inspector; WasPaused has no row, so the tracked
 * flag is never shown or edited there.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/OnPauseEvent.h"

class OnPauseEventEditor final : public EditorBase<OnPauseEvent>
{
public:
    OnPauseEventEditor(const std::string& name, OnPauseEvent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    static inline const Table Fields{{
        Field::Of<&OnPauseEvent::Event>("Event"),
        Field::Of<&OnPauseEvent::EventOnPause>("EventOnPause"),
        Field::Of<&OnPauseEvent::EventOnUnpause>("EventOnUnpause"),
    }};
};

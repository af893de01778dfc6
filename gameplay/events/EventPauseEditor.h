/*
 * Editor for an EventPause with a shared static table of its chain and SetPaused flag.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventPause.h"

class EventPauseEditor final : public EditorBase<EventPause>
{
public:
    EventPauseEditor(const std::string& name, EventPause* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* Keys match the member names. */
    static inline const Table Fields{{
        Field::Of<&EventPause::ChainEvent>("ChainEvent"),
        Field::Of<&EventPause::SetPaused>("SetPaused"),
    }};
};

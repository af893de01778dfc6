/*
 * Editor for an EventStopPlayer with a shared static table of its chain and Stop flag.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventStopPlayer.h"

class EventStopPlayerEditor final : public EditorBase<EventStopPlayer>
{
public:
    EventStopPlayerEditor(const std::string& name, EventStopPlayer* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* Keys match the member names. */
    static inline const Table Fields{{
        Field::Of<&EventStopPlayer::ChainEvent>("ChainEvent"),
        Field::Of<&EventStopPlayer::Stop>("Stop"),
    }};
};

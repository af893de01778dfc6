/*
 * Editor for an EventPauseMusic, giving EditorBase a shared static table of its chain and
 * PauseMusic flag.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventPauseMusic.h"

class EventPauseMusicEditor final : public EditorBase<EventPauseMusic>
{
public:
    EventPauseMusicEditor(const std::string& name, EventPauseMusic* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* Keys match the member names. */
    static inline const Table Fields{{
        Field::Of<&EventPauseMusic::ChainEvent>("ChainEvent"),
        Field::Of<&EventPauseMusic::PauseMusic>("PauseMusic"),
    }};
};

/*
 * Editor for an EventPlaySound, whose only setting is the Sound reference.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventPlaySound.h"

class EventPlaySoundEditor final : public EditorBase<EventPlaySound>
{
public:
    EventPlaySoundEditor(const std::string& name, EventPlaySound* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* One entry, keyed Sound. */
    static inline const Table Fields{{
        Field::Of<&EventPlaySound::Sound>("Sound"),
    }};
};

/*
 * Editor for an AfterTimeEvent, handing EditorBase its target and a shared static field table.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/AfterTimeEvent.h"

class AfterTimeEventEditor final : public EditorBase<AfterTimeEvent>
{
public:
    AfterTimeEventEditor(const std::string& name, AfterTimeEvent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* Timer is listed under StartTime, the key that the file and the drawn field use. */
    static inline const Table Fields{{
        Field::Of<&AfterTimeEvent::Event>("Event"),
        Field::Of<&AfterTimeEvent::EventTime>("EventTime"),
        Field::Of<&AfterTimeEvent::Timer>("StartTime"),
        Field::Of<&AfterTimeEvent::Repeat>("Repeat"),
    }};
};

/*
 * Editor for an EventCaptureMouse, whose only setting is Capture.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventCaptureMouse.h"

class EventCaptureMouseEditor final : public EditorBase<EventCaptureMouse>
{
public:
    EventCaptureMouseEditor(const std::string& name, EventCaptureMouse* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* A single entry: Capture under its own name. */
    static inline const Table Fields{{
        Field::Of<&EventCaptureMouse::Capture>("Capture"),
    }};
};

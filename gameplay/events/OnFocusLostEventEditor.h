/*
 * Gives the focus-loss source one inspector row, keyed "Event", for its EventComponent reference,
 * and hands that static table to the shared editor base.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/OnFocusLostEvent.h"

class OnFocusLostEventEditor final : public EditorBase<OnFocusLostEvent>
{
public:
    OnFocusLostEventEditor(const std::string& name, OnFocusLostEvent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    static inline const Table Fields{{
        Field::Of<&OnFocusLostEvent::Event>("Event"),
    }};
};

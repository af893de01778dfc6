/*
 * Editor for an EventMoveObject, giving EditorBase a shared static table of its chain and
 * distance.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventMoveObject.h"

class EventMoveObjectEditor final : public EditorBase<EventMoveObject>
{
public:
    EventMoveObjectEditor(const std::string& name, EventMoveObject* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* Both entries use the member names as keys. */
    static inline const Table Fields{{
        Field::Of<&EventMoveObject::ChainEvent>("ChainEvent"),
        Field::Of<&EventMoveObject::MoveDistance>("MoveDistance"),
    }};
};

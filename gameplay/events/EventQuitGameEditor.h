/*
 * Editor for an EventQuitGame, whose only setting is its chain.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventQuitGame.h"

class EventQuitGameEditor final : public EditorBase<EventQuitGame>
{
public:
    EventQuitGameEditor(const std::string& name, EventQuitGame* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* One entry, keyed ChainEvent. */
    static inline const Table Fields{{
        Field::Of<&EventQuitGame::ChainEvent>("ChainEvent"),
    }};
};

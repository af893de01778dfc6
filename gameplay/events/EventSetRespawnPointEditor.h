/*
 * Editor for an EventSetRespawnPoint with a shared static table of its respawn point and chain.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventSetRespawnPoint.h"

class EventSetRespawnPointEditor final : public EditorBase<EventSetRespawnPoint>
{
public:
    EventSetRespawnPointEditor(const std::string& name, EventSetRespawnPoint* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    /* Keys match the member names. */
    static inline const Table Fields{{
        Field::Of<&EventSetRespawnPoint::RespawnPoint>("RespawnPoint"),
        Field::Of<&EventSetRespawnPoint::ChainEvent>("ChainEvent"),
    }};
};

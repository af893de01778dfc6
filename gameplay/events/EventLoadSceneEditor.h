/*
 * Editor for an EventLoadScene with a shared static table of its chain and level name.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventLoadScene.h"

class EventLoadSceneEditor final : public EditorBase<EventLoadScene>
{
public:
    EventLoadSceneEditor(const std::string& name, EventLoadScene* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* Keys match the member names. */
    static inline const Table Fields{{
        Field::Of<&EventLoadScene::ChainEvent>("ChainEvent"),
        Field::Of<&EventLoadScene::SceneName>("SceneName"),
    }};
};

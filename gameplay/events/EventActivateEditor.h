/*
 * Editor for an EventActivate with a static field table shared by every such editor.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventActivate.h"

class EventActivateEditor final : public EditorBase<EventActivate>
{
public:
    EventActivateEditor(const std::string& name, EventActivate* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* ActiveFlag is registered under Activate, matching the file key. */
    static inline const Table Fields{{
        Field::Of<&EventActivate::ActivateObject>("ActivateObject"),
        Field::Of<&EventActivate::ChainEvent>("ChainEvent"),
        Field::Of<&EventActivate::ActiveFlag>("Activate"),
    }};
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/InputKeyEvent.h"

// The action registered at Initialize keeps the values it was made with.
class InputKeyEventEditor final : public EditorBase<InputKeyEvent>
{
public:
    InputKeyEventEditor(const std::string& name, InputKeyEvent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    static inline const Table Fields{{
        Field::Of<&InputKeyEvent::Event>("Event"),
        Field::Of<&InputKeyEvent::KeyboardKey>("KeyboardKey"),
        Field::Of<&InputKeyEvent::MouseKey>("MouseKey"),
        Field::Of<&InputKeyEvent::GamepadKey>("GamepadKey"),
    }};
};

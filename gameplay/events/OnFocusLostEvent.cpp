#include "gameplay/events/OnFocusLostEvent.h"

#include "engine/core/InputManager.h"

void OnFocusLostEvent::Update(const SceneContext&)
{
    // Input is enabled exactly while the window has the focus.
    const bool focused = InputManager::IsEnabled();
    const bool lost = m_Started && m_HadFocus && !focused;
    m_Started = true;
    m_HadFocus = focused;
    if (lost && Event.IsValid())
        Event->Activate();
}

#include "gameplay/components/CaptureMouseComponent.h"

#include "engine/core/InputManager.h"
#include "platform/window/WindowSystem.h"

CaptureMouseComponent::~CaptureMouseComponent()
{
    // The cursor's display count is shared with every other capture and
    // release: only a capture this component made is given back.
    InputManager::ForceMouseToCenter(false);
    if (HasCaptured)
        ShowCursor(true);
}

void CaptureMouseComponent::Update(const SceneContext& context)
{
    if (HasCaptured)
        return;
    HasCaptured = true;
    InputManager::ForceMouseToCenter(true);
    // The jump to the centre is not movement.
    InputManager::CentreMouse();
    while (ShowCursor(false) >= 0)
    {
    }
}

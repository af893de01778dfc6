#pragma once
#include "engine/scene/BaseComponent.h"

// Captures the mouse once its object first runs: hides the cursor and keeps
// it at the window's centre, so movement can be read without the cursor
// leaving the window. Destroying the component gives the mouse back.
class CaptureMouseComponent final : public BaseComponent
{
public:
    CaptureMouseComponent() = default;
    ~CaptureMouseComponent() override;

    void Update(const SceneContext& context) override;

    bool HasCaptured = false;
};

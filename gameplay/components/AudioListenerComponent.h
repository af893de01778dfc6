#pragma once
#include "engine/scene/BaseComponent.h"

// Makes its object the ear of the 3D sound: every frame the object's world
// position and orientation become listener 0 (whatever ListenerID says).
class AudioListenerComponent final : public BaseComponent
{
public:
    AudioListenerComponent() = default;

    void Update(const SceneContext& context) override;

    int ListenerID = 0;
};

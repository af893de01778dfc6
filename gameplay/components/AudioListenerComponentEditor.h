/*
 * Editor for AudioListenerComponent; its field table lists only ListenerID, the one member the
 * editor also reads, writes and draws.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/AudioListenerComponent.h"

class AudioListenerComponentEditor final : public EditorBase<AudioListenerComponent>
{
public:
    AudioListenerComponentEditor(const std::string& name, AudioListenerComponent* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static inline const Table Fields{{
        Field::Of<&AudioListenerComponent::ListenerID>("ListenerID"),
    }};
};

#pragma once
#include "engine/sound/SoundComponent.h"
#include "game/editor/EditorBase.h"

// Reads, writes and edits a sound component's file and playback settings.
class SoundComponentEditor final : public EditorBase<SoundComponent>
{
public:
    SoundComponentEditor(const std::string& name, SoundComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

    // The first call pauses the auto-played channel.
    void Update(const SceneContext& context) override;

    bool IsPausedOnce() const { return m_PausedOnce; }

private:
    static const Table Fields;

    bool m_PausedOnce = false;
};

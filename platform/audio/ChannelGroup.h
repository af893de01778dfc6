#pragma once
#include "platform/audio/SoundResult.h"

#include <memory>

class AudioCore;

// The master group: every channel belongs to it. Pausing it pauses every
// channel; resuming restores each channel to its own pause state.
class ChannelGroup
{
public:
    SoundResult SetPaused(bool paused);
    SoundResult GetPaused(bool* pPaused) const;
    SoundResult SetVolume(float volume);
    SoundResult GetVolume(float* pVolume) const;
    SoundResult Stop();
    SoundResult GetNumChannels(int* pCount) const;

private:
    friend class SoundSystem;
    explicit ChannelGroup(std::weak_ptr<AudioCore> core) : m_Core(std::move(core)) {}

    std::weak_ptr<AudioCore> m_Core;
};

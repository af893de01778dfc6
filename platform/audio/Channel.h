#pragma once
#include "platform/audio/SoundResult.h"
#include "platform/audio/SoundTypes.h"

#include <cstdint>
#include <memory>

class AudioCore;
class Sound;

// A handle to one playback. Copies name the same playback. Once the playback
// ends (finished, stopped, stolen by a newer one, its sound released, or the
// system released) every call fails with SOUND_ERR_INVALID_HANDLE: a stale
// handle never reaches another playback. A default handle names nothing.
class Channel
{
public:
    Channel() = default;

    // True when the handle was ever given a playback; says nothing about
    // whether that playback still runs (IsPlaying answers that).
    bool IsSet() const { return m_Generation != 0; }
    void Clear() { *this = Channel(); }

    SoundResult Stop() const;
    SoundResult SetPaused(bool paused) const;
    SoundResult GetPaused(bool* pPaused) const;
    SoundResult SetVolume(float volume) const;
    SoundResult GetVolume(float* pVolume) const;
    // True while the playback runs, paused or not.
    SoundResult IsPlaying(bool* pPlaying) const;
    // Either pointer may be null to keep that value. 2D channels refuse.
    SoundResult Set3DAttributes(const SoundVector* pPosition, const SoundVector* pVelocity) const;
    SoundResult Get3DAttributes(SoundVector* pPosition, SoundVector* pVelocity) const;
    SoundResult GetCurrentSound(Sound** ppSound) const;

private:
    friend class AudioCore;
    Channel(std::weak_ptr<AudioCore> core, int slot, std::uint32_t generation)
        : m_Core(std::move(core)), m_Slot(slot), m_Generation(generation)
    {
    }

    std::weak_ptr<AudioCore> m_Core;
    int m_Slot = -1;
    std::uint32_t m_Generation = 0;
};

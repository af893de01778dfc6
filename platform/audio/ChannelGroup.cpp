/*
 * Each call locks the weak core and returns SOUND_ERR_UNINITIALIZED once the system is gone;
 * otherwise it forwards to the core's master settings. The core is checked before any parameter,
 * so a null out-pointer on a released system still reports SOUND_ERR_UNINITIALIZED.
 */
#include "platform/audio/ChannelGroup.h"

#include "platform/audio/AudioCore.h"

#include <cmath>

SoundResult ChannelGroup::SetPaused(bool paused)
{
    const auto core = m_Core.lock();
    if (!core)
        return SOUND_ERR_UNINITIALIZED;
    // Only the master flag changes; each voice keeps its own pause flag for when the group
    // resumes.
    core->SetMasterPaused(paused);
    return SOUND_OK;
}

SoundResult ChannelGroup::GetPaused(bool* pPaused) const
{
    const auto core = m_Core.lock();
    if (!core)
        return SOUND_ERR_UNINITIALIZED;
    if (!pPaused)
        return SOUND_ERR_INVALID_PARAM;
    *pPaused = core->GetMasterPaused();
    return SOUND_OK;
}

SoundResult ChannelGroup::SetVolume(float volume)
{
    const auto core = m_Core.lock();
    if (!core)
        return SOUND_ERR_UNINITIALIZED;
    if (std::isnan(volume))
        return SOUND_ERR_INVALID_PARAM;
    // NaN is refused and a negative volume is clamped, so -1 sets 0.
    core->SetMasterVolume(volume < 0.0f ? 0.0f : volume);
    return SOUND_OK;
}

SoundResult ChannelGroup::GetVolume(float* pVolume) const
{
    const auto core = m_Core.lock();
    if (!core)
        return SOUND_ERR_UNINITIALIZED;
    if (!pVolume)
        return SOUND_ERR_INVALID_PARAM;
    *pVolume = core->GetMasterVolume();
    return SOUND_OK;
}

SoundResult ChannelGroup::Stop()
{
    const auto core = m_Core.lock();
    if (!core)
        return SOUND_ERR_UNINITIALIZED;
    core->StopAll();
    return SOUND_OK;
}

SoundResult ChannelGroup::GetNumChannels(int* pCount) const
{
    const auto core = m_Core.lock();
    if (!core)
        return SOUND_ERR_UNINITIALIZED;
    if (!pCount)
        return SOUND_ERR_INVALID_PARAM;
    *pCount = core->CountActive();
    return SOUND_OK;
}

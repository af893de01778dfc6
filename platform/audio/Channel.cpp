/*
 * Every channel call goes through WithVoice. It locks the weak core and asks Resolve for the voice
 * matching the handle's slot and generation, then runs the operation on it. A released system, or
 * a voice that ended or was reused, gives SOUND_ERR_INVALID_HANDLE before anything changes. Null
 * out-pointers are checked first, so they give SOUND_ERR_INVALID_PARAM even on a stale handle.
 */
#include "platform/audio/Channel.h"

#include "platform/audio/AudioCore.h"

#include <cmath>

namespace
{
// Runs op on the live voice the handle names, or fails as a stale handle.
template <typename Op>
SoundResult WithVoice(const std::weak_ptr<AudioCore>& weakCore, int slot, std::uint32_t generation, Op op)
{
    // The locked pointer keeps the core alive until op returns, even if the system is released
    // meanwhile.
    const auto core = weakCore.lock();
    if (!core)
        return SOUND_ERR_INVALID_HANDLE;
    // A generation that no longer matches the slot's voice yields null here, so a handle whose
    // playback was stolen cannot reach the newer playback in that slot.
    AudioCore::Voice* pVoice = core->Resolve(slot, generation);
    if (!pVoice)
        return SOUND_ERR_INVALID_HANDLE;
    // The operation's own result passes through, such as SOUND_ERR_NEEDS3D.
    return op(*core, *pVoice);
}
}

SoundResult Channel::Stop() const
{
    return WithVoice(m_Core, m_Slot, m_Generation,
                     [](AudioCore& core, AudioCore::Voice& voice)
                     {
                         core.StopVoice(voice);
                         return SOUND_OK;
                     });
}

SoundResult Channel::SetPaused(bool paused) const
{
    return WithVoice(m_Core, m_Slot, m_Generation,
                     [paused](AudioCore& core, AudioCore::Voice& voice)
                     {
                         core.SetVoicePaused(voice, paused);
                         return SOUND_OK;
                     });
}

SoundResult Channel::GetPaused(bool* pPaused) const
{
    if (!pPaused)
        return SOUND_ERR_INVALID_PARAM;
    // Reports only the channel's own flag: a paused master group does not show here.
    return WithVoice(m_Core, m_Slot, m_Generation,
                     [pPaused](AudioCore&, AudioCore::Voice& voice)
                     {
                         *pPaused = voice.paused;
                         return SOUND_OK;
                     });
}

SoundResult Channel::SetVolume(float volume) const
{
    // NaN is refused, while a negative volume is stored as 0, so -0.5 becomes 0.
    if (std::isnan(volume))
        return SOUND_ERR_INVALID_PARAM;
    return WithVoice(m_Core, m_Slot, m_Generation,
                     [volume](AudioCore& core, AudioCore::Voice& voice)
                     {
                         core.SetVoiceVolume(voice, volume < 0.0f ? 0.0f : volume);
                         return SOUND_OK;
                     });
}

SoundResult Channel::GetVolume(float* pVolume) const
{
    if (!pVolume)
        return SOUND_ERR_INVALID_PARAM;
    return WithVoice(m_Core, m_Slot, m_Generation,
                     [pVolume](AudioCore&, AudioCore::Voice& voice)
                     {
                         *pVolume = voice.volume;
                         return SOUND_OK;
                     });
}

SoundResult Channel::IsPlaying(bool* pPlaying) const
{
    if (!pPlaying)
        return SOUND_ERR_INVALID_PARAM;
    *pPlaying = false;
    // The flag is already false before the lookup, so a stale handle reports not playing along
    // with SOUND_ERR_INVALID_HANDLE.
    return WithVoice(m_Core, m_Slot, m_Generation,
                     [pPlaying](AudioCore&, AudioCore::Voice&)
                     {
                         *pPlaying = true;
                         return SOUND_OK;
                     });
}

SoundResult Channel::Set3DAttributes(const SoundVector* pPosition, const SoundVector* pVelocity) const
{
    return WithVoice(m_Core, m_Slot, m_Generation,
                     [pPosition, pVelocity](AudioCore& core, AudioCore::Voice& voice)
                     {
                         // A 2D voice refuses and keeps its stored position and velocity.
                         if (!voice.is3D)
                             return SOUND_ERR_NEEDS3D;
                         core.SetVoice3D(voice, pPosition, pVelocity);
                         return SOUND_OK;
                     });
}

SoundResult Channel::Get3DAttributes(SoundVector* pPosition, SoundVector* pVelocity) const
{
    return WithVoice(m_Core, m_Slot, m_Generation,
                     [pPosition, pVelocity](AudioCore&, AudioCore::Voice& voice)
                     {
                         // Unlike Set3DAttributes, this also answers for 2D voices with whatever
                         // is stored; a null pointer skips that value.
                         if (pPosition)
                             *pPosition = voice.position;
                         if (pVelocity)
                             *pVelocity = voice.velocity;
                         return SOUND_OK;
                     });
}

SoundResult Channel::GetCurrentSound(Sound** ppSound) const
{
    if (!ppSound)
        return SOUND_ERR_INVALID_PARAM;
    *ppSound = nullptr;
    // The result is cleared first, so a stale handle leaves null.
    return WithVoice(m_Core, m_Slot, m_Generation,
                     [ppSound](AudioCore&, AudioCore::Voice& voice)
                     {
                         *ppSound = voice.pSound;
                         return SOUND_OK;
                     });
}

/*
 * Holds one sound's settings; AudioCore fills in its fields and reads the mode and distances.
 * Release tears the sound down through the core, if the core still lives, and then deletes the
 * object. SetMode changes only the loop bits. GetLength derives milliseconds from the frame count
 * and sample rate.
 */
#include "platform/audio/Sound.h"

#include "platform/audio/AudioCore.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SoundLoader.h"
#include "platform/audio/SoundTypes.h"

#include <algorithm>
#include <climits>
#include <cmath>

Sound::~Sound() = default;

SoundResult Sound::Release()
{
    // Playbacks are detached before the buffer goes: the library refuses to
    // delete a buffer a source still holds.
    if (auto core = m_Core.lock())
    {
        core->DetachSound(this);
        core->ForgetLoading(this);
        core->DeleteBuffer(m_Buffer);
    }
    // The object is gone after this, so the caller's pointer must not be used again.
    delete this;
    return SOUND_OK;
}

SoundResult Sound::SetMode(unsigned mode)
{
    constexpr unsigned loopBits = SOUND_LOOP_OFF | SOUND_LOOP_NORMAL;
    // Asking for both loop settings at once is refused; a mode with neither leaves the mode as it
    // is and still succeeds, and other bits such as SOUND_3D are ignored.
    if ((mode & loopBits) == loopBits)
        return SOUND_ERR_INVALID_PARAM;
    if (mode & loopBits)
        m_Mode = (m_Mode & ~loopBits) | (mode & loopBits);
    return SOUND_OK;
}

SoundResult Sound::GetMode(unsigned* pMode) const
{
    if (!pMode)
        return SOUND_ERR_INVALID_PARAM;
    *pMode = m_Mode;
    return SOUND_OK;
}

SoundResult Sound::Set3DMinMaxDistance(float minDistance, float maxDistance)
{
    // NaN fails both comparisons and is refused; equal distances pass; an infinite max is refused.
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance) || std::isinf(maxDistance))
        return SOUND_ERR_INVALID_PARAM;
    if (!Is3D())
        return SOUND_ERR_NEEDS3D;
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
    return SOUND_OK;
}

SoundResult Sound::Get3DMinMaxDistance(float* pMinDistance, float* pMaxDistance) const
{
    if (pMinDistance)
        *pMinDistance = m_MinDistance;
    if (pMaxDistance)
        *pMaxDistance = m_MaxDistance;
    return SOUND_OK;
}

SoundResult Sound::GetLength(unsigned* pLengthMs) const
{
    if (!pLengthMs)
        return SOUND_ERR_INVALID_PARAM;
    // A rate of zero gives a length of 0 instead of dividing by zero.
    if (m_SampleRate <= 0)
    {
        *pLengthMs = 0;
        return SOUND_OK;
    }
    // A stream of unknown length claims the most frames there are: no
    // product of them may overflow.
    const long long ms = m_Frames / m_SampleRate * 1000 + m_Frames % m_SampleRate * 1000 / m_SampleRate;
    *pLengthMs = static_cast<unsigned>(std::min<long long>(ms, UINT_MAX));
    return SOUND_OK;
}

bool Sound::Is3D() const { return (m_Mode & SOUND_3D) != 0; }

bool Sound::IsLooping() const { return (m_Mode & SOUND_LOOP_NORMAL) != 0; }

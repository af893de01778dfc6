#pragma once
#include "platform/audio/SoundResult.h"

#include <memory>
#include <vector>

class AudioCore;
class SoundDecoder;
struct SoundLoadJob;

// One sound made from a file: decoded whole into one buffer, or a stream that
// is decoded in chunks while it plays (one playback at a time). A sound asked
// for whole that is too long to decode whole is a stream too. Created by
// SoundSystem; the creator owns it and ends it with Release.
class Sound
{
public:
    // Stops and detaches the sound's playbacks, frees its data and deletes
    // the object. Safe after the system was released.
    SoundResult Release();

    // Loop bits take effect for playbacks started afterwards (a playing
    // stream follows the new setting at once).
    SoundResult SetMode(unsigned mode);
    SoundResult GetMode(unsigned* pMode) const;
    SoundResult Set3DMinMaxDistance(float minDistance, float maxDistance);
    SoundResult Get3DMinMaxDistance(float* pMinDistance, float* pMaxDistance) const;
    // Length in milliseconds.
    SoundResult GetLength(unsigned* pLengthMs) const;

    bool Is3D() const;
    bool IsStream() const { return m_IsStream; }
    // A whole sound whose samples are still being decoded, or a stream whose
    // peak is still being measured.
    bool IsLoading() const { return m_pJob != nullptr; }
    bool IsLooping() const;
    int GetChannelCount() const { return m_Channels; }
    int GetSampleRate() const { return m_SampleRate; }

private:
    friend class AudioCore;
    Sound() = default;
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    std::weak_ptr<AudioCore> m_Core;
    unsigned m_Mode = 0;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 10000.0f;
    int m_Channels = 0; // as mixed: 1, or 2 for a 2D stereo file
    int m_SampleRate = 0;
    long long m_Frames = 0;
    unsigned m_Buffer = 0; // whole-file buffer (0 for streams)
    bool m_IsStream = false;
    std::unique_ptr<SoundDecoder> m_pDecoder;
    std::shared_ptr<SoundLoadJob> m_pJob;
};

#pragma once
#include "platform/audio/SoundResult.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Reads a sound file through libsndfile as 16-bit frames of 1 or 2 channels:
// mono for 3D sounds (only mono is placed in space), otherwise mono or
// stereo as the file is (files with more channels keep their first two).
// Only regular files are opened, no larger than the limit for sound files.
class SoundDecoder
{
public:
    SoundDecoder() = default;
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    SoundResult Open(const char* pPath, bool forceMono);
    // Sources of float samples (float and double files, Vorbis, Opus) are
    // scaled to their peak, which must be measured before the first read;
    // unmeasured they read at their own level, clipped.
    bool NeedsPeak() const { return m_IsFloat && !m_HasPeak; }
    // Measures the peak over at most maxFrames frames and rewinds. Stops,
    // measuring nothing, as soon as *pCancel is set: false then.
    bool MeasurePeak(long long maxFrames, const std::atomic<bool>* pCancel = nullptr);
    // Appends up to maxFrames frames to pOut; returns the frames read (0 at
    // the end or on a read error).
    long long Read(std::vector<std::int16_t>& out, long long maxFrames);
    bool Rewind();

    int GetChannels() const { return m_OutChannels; }
    int GetSampleRate() const { return m_SampleRate; }
    // As the header claims it (unknown lengths read as very long).
    long long GetFrames() const { return m_Frames; }

private:
    // Frames of the file's own channels into m_Scratch.
    long long ReadFileFrames(long long frames);

    void* m_pFile = nullptr; // SNDFILE*
    int m_Fd = -1;
    int m_FileChannels = 0;
    int m_OutChannels = 0;
    int m_SampleRate = 0;
    long long m_Frames = 0;
    bool m_IsFloat = false;
    bool m_HasPeak = false;
    float m_Scale = 32767.0f;
    std::vector<std::int16_t> m_Scratch;
    std::vector<float> m_FloatScratch;
};

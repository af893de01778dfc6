#pragma once
#include "platform/audio/SoundResult.h"

#include <cstdint>
#include <vector>

// Reads a sound file through libsndfile as 16-bit frames of 1 or 2 channels:
// mono for 3D sounds (only mono is placed in space), otherwise mono or
// stereo as the file is (files with more channels keep their first two).
class SoundDecoder
{
public:
    SoundDecoder() = default;
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    SoundResult Open(const char* pPath, bool forceMono);
    // Appends up to maxFrames frames to pOut; returns the frames read (0 at
    // the end or on a read error).
    long long Read(std::vector<std::int16_t>& out, long long maxFrames);
    bool Rewind();

    int GetChannels() const { return m_OutChannels; }
    int GetSampleRate() const { return m_SampleRate; }
    long long GetFrames() const { return m_Frames; }

private:
    void* m_pFile = nullptr; // SNDFILE*
    int m_FileChannels = 0;
    int m_OutChannels = 0;
    int m_SampleRate = 0;
    long long m_Frames = 0;
    bool m_Scaled = false; // float-to-16-bit scaling set up (at the first read)
    std::vector<std::int16_t> m_Scratch;
};

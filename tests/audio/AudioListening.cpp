/*
 * Measures what a loopback system renders: Listen pulls interleaved stereo floats from
 * RenderSamples into a Heard, and Rms and Pitch read one channel of it between two times. Both
 * convert those times to frame indices through Range. MakeLoopbackSystem sets the loopback output
 * before Init.
 */
#include "tests/audio/AudioListening.h"

#include "platform/audio/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
void Range(const Heard& heard, double from, double to, size_t* pBegin, size_t* pEnd)
{
    // Samples are interleaved stereo, so frames are half the count. Times below zero clamp to 0
    // and times past the end clamp to the rendered length, so the default end of 1e9 seconds means
    // all of it.
    const size_t frames = heard.samples.size() / 2;
    *pBegin = std::min(frames, static_cast<size_t>(std::max(0.0, from) * heard.rate));
    *pEnd = std::min(frames, static_cast<size_t>(std::max(0.0, to) * heard.rate));
}
}

double Heard::Rms(int channel, double from, double to) const
{
    size_t begin = 0;
    size_t end = 0;
    Range(*this, from, to, &begin, &end);
    if (end <= begin)
        return 0.0;
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += static_cast<double>(samples[i * 2 + channel]) * samples[i * 2 + channel];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

double Heard::Pitch(int channel, double from, double to) const
{
    size_t begin = 0;
    size_t end = 0;
    Range(*this, from, to, &begin, &end);
    // A crossing compares two neighbouring frames, so fewer than two frames yield 0.
    if (end <= begin + 1)
        return 0.0;
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i)
        if (samples[(i - 1) * 2 + channel] < 0.0f && samples[i * 2 + channel] >= 0.0f)
            ++crossings;
    // Dividing by the span in seconds gives crossings per second: 132 rising crossings over 14400
    // frames at 48000 Hz (0.3 s) give 440.
    return crossings / (static_cast<double>(end - begin) / rate);
}

Heard Listen(SoundSystem* pSystem, double seconds)
{
    Heard heard;
    heard.rate = pSystem->GetSampleRate();
    heard.samples.resize(static_cast<size_t>(seconds * heard.rate) * 2);
    EXPECT_EQ(SOUND_OK, pSystem->RenderSamples(heard.samples.data(), static_cast<int>(heard.samples.size() / 2)));
    return heard;
}

SoundSystem* MakeLoopbackSystem()
{
    SoundSystem* pSystem = nullptr;
    EXPECT_EQ(SOUND_OK, SoundSystem::Create(&pSystem));
    // The output must be chosen before Init; once initialised, SetOutput is refused.
    EXPECT_EQ(SOUND_OK, pSystem->SetOutput(SoundOutput::Loopback));
    EXPECT_EQ(SOUND_OK, pSystem->Init(32, SOUND_INIT_NORMAL));
    return pSystem;
}

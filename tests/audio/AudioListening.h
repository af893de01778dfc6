#pragma once
#include <vector>

class SoundSystem;

// What a loopback system played: interleaved stereo floats.
struct Heard
{
    std::vector<float> samples;
    int rate = 48000;

    // Root mean square of one channel (0 left, 1 right) between two times.
    double Rms(int channel, double from = 0.0, double to = 1e9) const;
    // Rising zero crossings per second of one channel: the pitch of a sine.
    double Pitch(int channel, double from = 0.0, double to = 1e9) const;
    double Seconds() const { return static_cast<double>(samples.size()) / 2.0 / rate; }
};

Heard Listen(SoundSystem* pSystem, double seconds);
// A system on the loopback output, initialised with 32 voices.
SoundSystem* MakeLoopbackSystem();

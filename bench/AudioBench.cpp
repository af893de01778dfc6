// One game frame of sound (60 per second) with 32 moving 3D voices: through
// our layer, and straight through OpenAL on the same loopback output. Run
// from the repository root. The ratio of the two is the layer's overhead.
#define AL_ALEXT_PROTOTYPES
#include "platform/audio/SoundSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace
{
constexpr const char* kTone = "Resources/Sounds/Tone440.wav";
constexpr int kVoices = 32;
constexpr int kFrameSamples = 800; // 1/60 s at 48 kHz

// Places each voice on a circle of radius 5 in the XZ plane at height 0, so its distance never
// changes and stays inside the 0..30 range set below. The angle moves 0.01 rad a frame and voices
// start 1 rad apart: voice 2 at frame 100 has angle 3 and lands near (-4.95, 0, 0.71).
SoundVector Orbit(int voice, int frame)
{
    const float angle = 0.01f * static_cast<float>(frame) + static_cast<float>(voice);
    return {5.0f * std::cos(angle), 0.0f, 5.0f * std::sin(angle)};
}

// Setup and teardown sit outside the timed loop, so only the per-frame work is measured.
void LayerFrame(benchmark::State& state)
{
    SoundSystem* pSystem = nullptr;
    SoundSystem::Create(&pSystem);
    pSystem->SetOutput(SoundOutput::Loopback);
    pSystem->Init(kVoices, SOUND_INIT_NORMAL);
    Sound* pSound = nullptr;
    pSystem->CreateSound(kTone, SOUND_3D | SOUND_3D_LINEARROLLOFF | SOUND_LOOP_NORMAL, &pSound);
    // The same 0 and 30 that RawFrame gives its sources as reference and maximum distance, so both
    // sides attenuate alike.
    pSound->Set3DMinMaxDistance(0.0f, 30.0f);
    // All 32 channels play the one looping sound; PlaySound fills each Channel in place.
    std::vector<Channel> channels(kVoices);
    for (Channel& channel : channels)
        pSystem->PlaySound(pSound, nullptr, false, &channel);
    std::vector<float> out(kFrameSamples * 2);
    int frame = 0;
    for (auto _ : state)
    {
        for (int v = 0; v < kVoices; ++v)
        {
            const SoundVector position = Orbit(v, frame);
            // A null velocity leaves the channel's velocity unset.
            channels[static_cast<size_t>(v)].Set3DAttributes(&position, nullptr);
        }
        // Update runs after the 32 position changes and before the render of the same frame.
        pSystem->Update();
        pSystem->RenderSamples(out.data(), kFrameSamples);
        // Keeps the rendered buffer live so the render is not optimized away.
        benchmark::DoNotOptimize(out.data());
        ++frame;
    }
    pSound->Release();
    pSystem->Release();
}

void RawFrame(benchmark::State& state)
{
    // The same sound decoded by the layer, then handed to raw sources.
    ALCdevice* pDevice = alcLoopbackOpenDeviceSOFT(nullptr);
    // 48 kHz stereo float output to match the 800 * 2 float buffer, with HRTF and the output
    // limiter off; the trailing 0 ends the list.
    const ALCint attributes[] = {ALC_FREQUENCY,
                                 48000,
                                 ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* pContext = alcCreateContext(pDevice, attributes);
    alcMakeContextCurrent(pContext);
    // Without this the per-source AL_DISTANCE_MODEL set below is ignored in favour of the
    // context's model.
    alEnable(AL_SOURCE_DISTANCE_MODEL);
    // One second of mono 16-bit samples at 48 kHz, a 440 Hz sine at amplitude 16000, built here
    // rather than read from kTone.
    std::vector<short> pcm(48000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>(16000.0 * std::sin(2.0 * 3.14159265 * 440.0 * static_cast<double>(i) / 48000.0));
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 48000 samples * 2 bytes = 96000.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2), 48000);
    std::vector<ALuint> sources(kVoices);
    alGenSources(kVoices, sources.data());
    for (ALuint source : sources)
    {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, AL_TRUE);
        alSourcei(source, AL_DISTANCE_MODEL, AL_LINEAR_DISTANCE_CLAMPED);
        alSourcef(source, AL_REFERENCE_DISTANCE, 0.0f);
        alSourcef(source, AL_MAX_DISTANCE, 30.0f);
        alSourcePlay(source);
    }
    std::vector<float> out(kFrameSamples * 2);
    int frame = 0;
    for (auto _ : state)
    {
        for (int v = 0; v < kVoices; ++v)
        {
            const SoundVector p = Orbit(v, frame);
            // z is negated before it reaches OpenAL; the distance from the origin stays 5.
            alSource3f(sources[static_cast<size_t>(v)], AL_POSITION, p.x, p.y, -p.z);
        }
        for (ALuint source : sources)
        {
            ALint sourceState = 0;
            // A per-source state query each frame; DoNotOptimize keeps it from being dropped.
            alGetSourcei(source, AL_SOURCE_STATE, &sourceState);
            benchmark::DoNotOptimize(sourceState);
        }
        // Mixes 800 stereo float frames from the loopback device straight into out.
        alcRenderSamplesSOFT(pDevice, out.data(), kFrameSamples);
        benchmark::DoNotOptimize(out.data());
        ++frame;
    }
    // Sources go before the buffer they reference, and the context is made non-current before it
    // is destroyed and the device closed.
    alDeleteSources(kVoices, sources.data());
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(pContext);
    alcCloseDevice(pDevice);
}

// A streamed music file: decoding and queueing happen inside Update.
void StreamFrame(benchmark::State& state)
{
    // One non-3D streamed channel and no position changes, so each frame times only Update and the
    // render.
    SoundSystem* pSystem = nullptr;
    SoundSystem::Create(&pSystem);
    pSystem->SetOutput(SoundOutput::Loopback);
    pSystem->Init(kVoices, SOUND_INIT_NORMAL);
    Sound* pSound = nullptr;
    pSystem->CreateStream("Resources/Sounds/Music.ogg", SOUND_LOOP_NORMAL, &pSound);
    Channel channel;
    pSystem->PlaySound(pSound, nullptr, false, &channel);
    std::vector<float> out(kFrameSamples * 2);
    for (auto _ : state)
    {
        pSystem->Update();
        pSystem->RenderSamples(out.data(), kFrameSamples);
        benchmark::DoNotOptimize(out.data());
    }
    pSound->Release();
    pSystem->Release();
}
}

BENCHMARK(LayerFrame);
BENCHMARK(RawFrame);
BENCHMARK(StreamFrame);
// Supplies main, which runs the three registered benchmarks.
BENCHMARK_MAIN();

#pragma once
#include "platform/audio/Channel.h"
#include "platform/audio/SoundResult.h"
#include "platform/audio/SoundTypes.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class Sound;
class SoundLoader;
struct SoundLoadJob;

// The state behind a SoundSystem, shared weakly with every channel handle and
// sound so that they can tell when it is gone. Everything here runs on the
// caller's thread; the context is made current before each use because tests
// may hold more than one system.
class AudioCore : public std::enable_shared_from_this<AudioCore>
{
public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kStreamBuffers = 4;

    struct Voice
    {
        ALuint source = 0;
        std::uint32_t generation = 1; // handles carry it; bumped whenever the voice ends
        bool active = false;
        bool paused = false; // the channel's own pause, not the group's
        bool is3D = false;
        bool waiting = false; // its sound is still being decoded
        float volume = 1.0f;
        SoundVector position;
        SoundVector velocity;
        Sound* pSound = nullptr;
        std::uint64_t order = 0;
        // Streams only.
        bool streamEnded = false;
        ALuint streamBuffers[kStreamBuffers] = {};
        std::vector<ALuint> freeBuffers;
    };

    // Whole sounds longer than this are decoded on the loader's thread; the
    // playbacks started meanwhile begin once their data is in.
    static constexpr int kBackgroundSeconds = 2;
    static long long MaxWholeFrames(int channels) { return SOUND_MAX_WHOLE_BYTES / (2ll * (channels > 1 ? 2 : 1)); }

    AudioCore();
    ~AudioCore();
    AudioCore(const AudioCore&) = delete;
    AudioCore& operator=(const AudioCore&) = delete;

    static int CountDevices();
    SoundResult Open(SoundOutput output, int voices, bool* pFellBack);
    SoundOutput GetOutput() const { return m_Output; }
    int GetSampleRate() const { return m_SampleRate; }
    void MakeCurrent() const;

    SoundResult LoadSound(const char* pName, unsigned mode, bool stream, Sound** ppSound);
    void DetachSound(Sound* pSound);
    // A released sound's decoding stops (it is no longer waited for).
    void ForgetLoading(Sound* pSound);
    void DeleteBuffer(unsigned buffer);

    SoundResult Play(Sound* pSound, bool paused, Channel* pChannel);
    // The live voice a handle names, or null (a finished voice is reclaimed here).
    Voice* Resolve(int slot, std::uint32_t generation);
    void StopVoice(Voice& voice);
    void SetVoicePaused(Voice& voice, bool paused);
    void SetVoiceVolume(Voice& voice, float volume);
    void SetVoice3D(Voice& voice, const SoundVector* pPosition, const SoundVector* pVelocity);

    void SetMasterPaused(bool paused);
    bool GetMasterPaused() const { return m_MasterPaused; }
    void SetMasterVolume(float volume);
    float GetMasterVolume() const { return m_MasterVolume; }
    void StopAll();
    int CountActive();

    void SetListener(const SoundVector* pPosition, const SoundVector* pVelocity, const SoundVector* pForward,
                     const SoundVector* pUp);
    void GetListener(SoundVector* pPosition, SoundVector* pVelocity, SoundVector* pForward, SoundVector* pUp) const;

    void Update();
    SoundResult Render(float* pStereo, int frames);

private:
    bool IsFinished(const Voice& voice) const;
    void ReclaimFinished();
    void ApplyPause(Voice& voice);
    // Uploads the sounds whose decoding is done (all of them, waiting for
    // the rest, when wait) and starts the playbacks that wait for them
    // (streams whose peak was measured meanwhile included).
    void FinishLoads(bool wait);
    void UploadLoaded(Sound* pSound);
    // The decoded samples in m_Pcm become the sound's buffer.
    SoundResult UploadWhole(Sound* pSound, long long frames, Sound** ppSound);
    void Submit(Sound* pSound, std::shared_ptr<SoundLoadJob> pJob);
    void StartStream(Voice& voice);
    void PumpStream(Voice& voice);
    void PumpStreams();
    void RenderChunked(float* pStereo, int frames);

    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    SoundOutput m_Output = SoundOutput::Auto;
    bool m_HasSpatialize = false;
    bool m_HasSourceDistanceModel = false;
    int m_SampleRate = 48000;
    std::vector<Voice> m_Voices;
    std::uint64_t m_PlayCounter = 0;
    bool m_MasterPaused = false;
    float m_MasterVolume = 1.0f;
    SoundVector m_ListenerPosition;
    SoundVector m_ListenerVelocity;
    SoundVector m_ListenerForward{0.0f, 0.0f, 1.0f};
    SoundVector m_ListenerUp{0.0f, 1.0f, 0.0f};
    std::chrono::steady_clock::time_point m_LastRender;
    std::vector<float> m_Discard;
    std::vector<std::int16_t> m_Pcm;
    std::unique_ptr<SoundLoader> m_pLoader;
    std::vector<Sound*> m_Loading;
};

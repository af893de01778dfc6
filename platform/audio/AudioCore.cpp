#include "platform/audio/AudioCore.h"

#include "platform/audio/AudioDeviceOpener.h"
#include "platform/audio/AudioLibraryLog.h"
#include "platform/audio/EarlyAudioDevice.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SoundLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// The engine is left-handed (z forward), the audio library right-handed
// (-z forward): every position, velocity and direction flips z on the way in.
void ToLibrary(const SoundVector& v, ALfloat* pOut)
{
    pOut[0] = v.x;
    pOut[1] = v.y;
    pOut[2] = -v.z;
}

ALenum FormatOf(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

// Streams keep a second of sound queued, so a long frame (a level load)
// does not starve them.
int StreamChunkFrames(int sampleRate) { return std::max(1, sampleRate / 4); }
}

AudioCore::AudioCore() = default;

AudioCore::~AudioCore()
{
    // The loader's thread ends first: it must not outlive what it fills.
    m_pLoader.reset();
    if (!m_pContext)
    {
        if (m_pDevice)
            alcCloseDevice(m_pDevice);
        return;
    }
    MakeCurrent();
    for (Voice& voice : m_Voices)
    {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
        if (voice.streamBuffers[0])
            alDeleteBuffers(kStreamBuffers, voice.streamBuffers);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_pContext);
    alcCloseDevice(m_pDevice);
    AudioLibraryLog::Forward();
}

int AudioCore::CountDevices()
{
    // Never beside a background open of the same library.
    AudioDeviceOpener::Finish();
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCchar* pList = alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    int count = 0;
    // A list of zero-terminated names ended by an empty name.
    while (pList && *pList)
    {
        ++count;
        while (*pList)
            ++pList;
        ++pList;
    }
    return count;
}

SoundResult AudioCore::Open(SoundOutput output, int voices, bool* pFellBack)
{
    *pFellBack = false;
    if (output == SoundOutput::Auto)
    {
        // Start-up may have opened the default device in the background.
        if (!TakeEarlyAudioDevice(m_pDevice, m_pContext))
        {
            AudioLibraryLog::Capture();
            AudioLibraryLog::HoldAlsaLines();
            m_pDevice = alcOpenDevice(nullptr);
            m_pContext = m_pDevice ? alcCreateContext(m_pDevice, nullptr) : nullptr;
        }
        if (m_pDevice && !m_pContext)
        {
            alcCloseDevice(m_pDevice);
            m_pDevice = nullptr;
        }
        // No device: the caller's warning says so, and the libraries' own
        // lines about it are dropped.
        AudioLibraryLog::Opened(m_pContext != nullptr);
        if (!m_pContext)
        {
            // No sound card is no reason to stop the game: play on silently.
            output = SoundOutput::NoSound;
            *pFellBack = true;
        }
    }
    if (output != SoundOutput::Auto)
    {
        // A device opened early for nothing (no driver was found) goes now.
        AudioDeviceOpener::Discard();
        m_pDevice = alcLoopbackOpenDeviceSOFT(nullptr);
        if (!m_pDevice)
            return SOUND_ERR_OUTPUT_INIT;
        // Plain stereo with no head model or limiter, so tests hear exactly
        // the gains and pans that were set.
        const ALCint attributes[] = {ALC_FREQUENCY,
                                     m_SampleRate,
                                     ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,
                                     ALC_FALSE,
                                     0};
        m_pContext = alcCreateContext(m_pDevice, attributes);
        if (!m_pContext)
        {
            alcCloseDevice(m_pDevice);
            m_pDevice = nullptr;
            return SOUND_ERR_OUTPUT_INIT;
        }
    }
    m_Output = output;
    MakeCurrent();
    ALCint frequency = 0;
    alcGetIntegerv(m_pDevice, ALC_FREQUENCY, 1, &frequency);
    if (frequency > 0)
        m_SampleRate = frequency;
    m_HasSpatialize = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
    m_HasSourceDistanceModel = alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE;
    if (m_HasSourceDistanceModel)
        alEnable(AL_SOURCE_DISTANCE_MODEL);

    alGetError();
    m_Voices.resize(static_cast<size_t>(std::clamp(voices, 1, kMaxVoices)));
    size_t made = 0;
    for (; made < m_Voices.size(); ++made)
    {
        alGenSources(1, &m_Voices[made].source);
        if (alGetError() != AL_NO_ERROR)
            break;
    }
    m_Voices.resize(made);
    if (m_Voices.empty())
        return SOUND_ERR_OUTPUT_INIT;
    SetListener(&m_ListenerPosition, &m_ListenerVelocity, &m_ListenerForward, &m_ListenerUp);
    m_LastRender = std::chrono::steady_clock::now();
    return SOUND_OK;
}

void AudioCore::MakeCurrent() const
{
    if (m_pContext && alcGetCurrentContext() != m_pContext)
        alcMakeContextCurrent(m_pContext);
}

SoundResult AudioCore::LoadSound(const char* pName, unsigned mode, bool stream, Sound** ppSound)
{
    if (!ppSound)
        return SOUND_ERR_INVALID_PARAM;
    *ppSound = nullptr;
    if (!pName)
        return SOUND_ERR_INVALID_PARAM;
    MakeCurrent();

    auto pDecoder = std::make_unique<SoundDecoder>();
    const SoundResult opened = pDecoder->Open(pName, (mode & SOUND_3D) != 0);
    if (opened != SOUND_OK)
        return opened;
    if (!m_pLoader)
        m_pLoader = std::make_unique<SoundLoader>();

    Sound* pSound = new Sound;
    pSound->m_Core = weak_from_this();
    pSound->m_Mode = mode;
    pSound->m_Channels = pDecoder->GetChannels();
    pSound->m_SampleRate = pDecoder->GetSampleRate();
    pSound->m_Frames = pDecoder->GetFrames();
    const long long maxFrames = MaxWholeFrames(pSound->m_Channels);
    // Decoded whole, a long sound would take memory in proportion to its
    // length (a small file may hold hours of silence): it streams instead.
    if (stream || pDecoder->GetFrames() > maxFrames)
    {
        pSound->m_IsStream = true;
        pSound->m_pDecoder = std::move(pDecoder);
        // Its peak is measured before it plays, off this thread.
        if (pSound->m_pDecoder->NeedsPeak())
            Submit(pSound, m_pLoader->SubmitPeak(pSound->m_pDecoder.get(), maxFrames));
        *ppSound = pSound;
        return SOUND_OK;
    }

    const long long shortFrames = static_cast<long long>(kBackgroundSeconds) * pDecoder->GetSampleRate();
    if (pDecoder->GetFrames() <= shortFrames)
    {
        // Read here, but never more than a short sound holds: a header
        // that claims less than its file holds sends the sound to the
        // loader's thread after all.
        if (pDecoder->NeedsPeak())
            pDecoder->MeasurePeak(shortFrames + 1);
        m_Pcm.clear();
        const long long frames = pDecoder->Read(m_Pcm, shortFrames + 1);
        if (frames <= shortFrames)
            return UploadWhole(pSound, frames, ppSound);
        m_Pcm.clear();
        if (!pDecoder->Rewind())
        {
            delete pSound;
            return SOUND_ERR_FILE_BAD;
        }
    }
    // Opened here, so a file that is no sound still fails at once.
    Submit(pSound, m_pLoader->Submit(std::move(pDecoder), maxFrames));
    *ppSound = pSound;
    return SOUND_OK;
}

SoundResult AudioCore::UploadWhole(Sound* pSound, long long frames, Sound** ppSound)
{
    const size_t bytes = m_Pcm.size() * sizeof(std::int16_t);
    pSound->m_Frames = frames;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(pSound->m_Channels), m_Pcm.data(), static_cast<ALsizei>(bytes), pSound->m_SampleRate);
    const ALenum error = alGetError();
    m_Pcm.clear();
    m_Pcm.shrink_to_fit();
    if (error != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &buffer);
        delete pSound;
        return error == AL_OUT_OF_MEMORY ? SOUND_ERR_MEMORY : SOUND_ERR_FILE_BAD;
    }
    pSound->m_Buffer = buffer;
    *ppSound = pSound;
    return SOUND_OK;
}

void AudioCore::Submit(Sound* pSound, std::shared_ptr<SoundLoadJob> pJob)
{
    pSound->m_pJob = std::move(pJob);
    m_Loading.push_back(pSound);
}

void AudioCore::ForgetLoading(Sound* pSound)
{
    const auto it = std::find(m_Loading.begin(), m_Loading.end(), pSound);
    if (it == m_Loading.end())
        return;
    m_Loading.erase(it);
    if (m_pLoader)
        m_pLoader->Cancel(pSound->m_pJob);
    pSound->m_pJob.reset();
}

void AudioCore::FinishLoads(bool wait)
{
    if (m_Loading.empty())
        return;
    std::vector<Sound*> loading;
    loading.swap(m_Loading);
    for (Sound* pSound : loading)
    {
        if (wait)
            m_pLoader->Wait(*pSound->m_pJob);
        if (m_pLoader->IsDone(*pSound->m_pJob))
            UploadLoaded(pSound);
        else
            m_Loading.push_back(pSound);
    }
}

void AudioCore::UploadLoaded(Sound* pSound)
{
    const std::shared_ptr<SoundLoadJob> pJob = std::move(pSound->m_pJob);
    pSound->m_pJob.reset();
    if (pSound->IsStream())
    {
        // The peak is known and the decoder rewound: waiting playbacks start.
        for (Voice& voice : m_Voices)
            if (voice.active && voice.pSound == pSound && voice.waiting)
                StartStream(voice);
        return;
    }
    const size_t bytes = pJob->Pcm.size() * sizeof(std::int16_t);
    ALuint buffer = 0;
    if (bytes > 0 && bytes <= static_cast<size_t>(INT_MAX))
    {
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, FormatOf(pSound->m_Channels), pJob->Pcm.data(), static_cast<ALsizei>(bytes),
                     pSound->m_SampleRate);
        if (alGetError() != AL_NO_ERROR)
        {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
    pSound->m_Buffer = buffer;
    pSound->m_Frames = pJob->Frames;
    for (Voice& voice : m_Voices)
    {
        if (!voice.active || voice.pSound != pSound || !voice.waiting)
            continue;
        voice.waiting = false;
        if (!buffer)
        {
            // Nothing could be decoded or kept: the playback ends as a sound
            // of no length would.
            StopVoice(voice);
            continue;
        }
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(voice.source, AL_LOOPING, pSound->IsLooping() ? AL_TRUE : AL_FALSE);
        ApplyPause(voice);
    }
}

void AudioCore::StartStream(Voice& voice)
{
    voice.waiting = false;
    PumpStream(voice);
    ApplyPause(voice);
}

void AudioCore::DetachSound(Sound* pSound)
{
    MakeCurrent();
    for (Voice& voice : m_Voices)
        if (voice.active && voice.pSound == pSound)
            StopVoice(voice);
}

void AudioCore::DeleteBuffer(unsigned buffer)
{
    if (!buffer)
        return;
    MakeCurrent();
    const ALuint name = buffer;
    alDeleteBuffers(1, &name);
}

SoundResult AudioCore::Play(Sound* pSound, bool paused, Channel* pChannel)
{
    if (!pSound || !pChannel)
        return SOUND_ERR_INVALID_PARAM;
    *pChannel = Channel();
    if (pSound->m_Core.lock().get() != this)
        return SOUND_ERR_INVALID_PARAM;
    MakeCurrent();
    ReclaimFinished();

    // A stream has one decoder, so it has one playback at a time. While its
    // peak is measured the decoder is the loader's, and rewound by it.
    if (pSound->IsStream())
    {
        DetachSound(pSound);
        if (!pSound->IsLoading())
            pSound->m_pDecoder->Rewind();
    }

    Voice* pVoice = nullptr;
    for (Voice& voice : m_Voices)
        if (!voice.active)
        {
            pVoice = &voice;
            break;
        }
    if (!pVoice)
    {
        // Every voice busy: the oldest playback gives way.
        pVoice = &*std::min_element(m_Voices.begin(), m_Voices.end(),
                                    [](const Voice& a, const Voice& b) { return a.order < b.order; });
        StopVoice(*pVoice);
    }

    Voice& voice = *pVoice;
    const ALuint source = voice.source;
    // Rewind, not stop: a channel started paused must wait in the initial
    // state, which is not mistaken for a finished one.
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcef(source, AL_PITCH, 1.0f);
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    alSourcefv(source, AL_POSITION, zero);
    alSourcefv(source, AL_VELOCITY, zero);
    voice.is3D = pSound->Is3D();
    if (voice.is3D)
    {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        if (m_HasSourceDistanceModel)
            alSourcei(source, AL_DISTANCE_MODEL,
                      (pSound->m_Mode & SOUND_3D_LINEARROLLOFF) ? AL_LINEAR_DISTANCE_CLAMPED
                                                                : AL_INVERSE_DISTANCE_CLAMPED);
        alSourcef(source, AL_REFERENCE_DISTANCE, pSound->m_MinDistance);
        alSourcef(source, AL_MAX_DISTANCE, pSound->m_MaxDistance);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
        if (m_HasSpatialize)
            alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
    }
    else
    {
        // 2D: fixed on the listener, no distance, stereo kept as it is.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        if (m_HasSpatialize)
            alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_FALSE);
    }

    voice.active = true;
    voice.paused = paused;
    voice.volume = 1.0f;
    voice.position = SoundVector{};
    voice.velocity = SoundVector{};
    voice.pSound = pSound;
    voice.order = ++m_PlayCounter;
    voice.streamEnded = false;
    voice.waiting = false;
    if (pSound->IsStream())
    {
        alSourcei(source, AL_LOOPING, AL_FALSE);
        if (!voice.streamBuffers[0])
            alGenBuffers(kStreamBuffers, voice.streamBuffers);
        voice.freeBuffers.assign(voice.streamBuffers, voice.streamBuffers + kStreamBuffers);
        if (pSound->IsLoading())
            voice.waiting = true; // started by FinishLoads once the peak is known
        else
            PumpStream(voice);
    }
    else if (pSound->IsLoading())
    {
        voice.waiting = true; // started by FinishLoads once the data is in
    }
    else
    {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(pSound->m_Buffer));
        alSourcei(source, AL_LOOPING, pSound->IsLooping() ? AL_TRUE : AL_FALSE);
    }
    ApplyPause(voice);
    *pChannel = Channel(weak_from_this(), static_cast<int>(pVoice - m_Voices.data()), voice.generation);
    return SOUND_OK;
}

AudioCore::Voice* AudioCore::Resolve(int slot, std::uint32_t generation)
{
    if (slot < 0 || slot >= static_cast<int>(m_Voices.size()))
        return nullptr;
    Voice& voice = m_Voices[static_cast<size_t>(slot)];
    if (!voice.active || voice.generation != generation)
        return nullptr;
    MakeCurrent();
    if (IsFinished(voice))
    {
        StopVoice(voice);
        return nullptr;
    }
    return &voice;
}

bool AudioCore::IsFinished(const Voice& voice) const
{
    if (voice.waiting)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED)
        return false;
    // A stream that ran dry before its end is only starved: the pump restarts it.
    return !voice.pSound->IsStream() || voice.streamEnded;
}

void AudioCore::StopVoice(Voice& voice)
{
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.active = false;
    voice.waiting = false;
    voice.pSound = nullptr;
    voice.streamEnded = false;
    voice.freeBuffers.clear();
    if (++voice.generation == 0)
        voice.generation = 1;
}

void AudioCore::ReclaimFinished()
{
    for (Voice& voice : m_Voices)
        if (voice.active && IsFinished(voice))
            StopVoice(voice);
}

void AudioCore::ApplyPause(Voice& voice)
{
    if (voice.waiting)
        return; // nothing to play yet
    const bool paused = voice.paused || m_MasterPaused;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING)
        alSourcePause(voice.source);
    else if (!paused && (state == AL_PAUSED || state == AL_INITIAL))
        alSourcePlay(voice.source);
}

void AudioCore::SetVoicePaused(Voice& voice, bool paused)
{
    voice.paused = paused;
    ApplyPause(voice);
}

void AudioCore::SetVoiceVolume(Voice& voice, float volume)
{
    voice.volume = volume;
    alSourcef(voice.source, AL_GAIN, volume);
}

void AudioCore::SetVoice3D(Voice& voice, const SoundVector* pPosition, const SoundVector* pVelocity)
{
    ALfloat v[3];
    if (pPosition)
    {
        voice.position = *pPosition;
        ToLibrary(voice.position, v);
        alSourcefv(voice.source, AL_POSITION, v);
    }
    if (pVelocity)
    {
        voice.velocity = *pVelocity;
        ToLibrary(voice.velocity, v);
        alSourcefv(voice.source, AL_VELOCITY, v);
    }
}

void AudioCore::SetMasterPaused(bool paused)
{
    MakeCurrent();
    m_MasterPaused = paused;
    for (Voice& voice : m_Voices)
        if (voice.active)
            ApplyPause(voice);
}

void AudioCore::SetMasterVolume(float volume)
{
    MakeCurrent();
    m_MasterVolume = volume;
    alListenerf(AL_GAIN, volume);
}

void AudioCore::StopAll()
{
    MakeCurrent();
    for (Voice& voice : m_Voices)
        if (voice.active)
            StopVoice(voice);
}

int AudioCore::CountActive()
{
    MakeCurrent();
    ReclaimFinished();
    int count = 0;
    for (const Voice& voice : m_Voices)
        count += voice.active ? 1 : 0;
    return count;
}

void AudioCore::SetListener(const SoundVector* pPosition, const SoundVector* pVelocity, const SoundVector* pForward,
                            const SoundVector* pUp)
{
    MakeCurrent();
    ALfloat v[3];
    if (pPosition)
    {
        m_ListenerPosition = *pPosition;
        ToLibrary(m_ListenerPosition, v);
        alListenerfv(AL_POSITION, v);
    }
    if (pVelocity)
    {
        m_ListenerVelocity = *pVelocity;
        ToLibrary(m_ListenerVelocity, v);
        alListenerfv(AL_VELOCITY, v);
    }
    if (pForward || pUp)
    {
        if (pForward)
            m_ListenerForward = *pForward;
        if (pUp)
            m_ListenerUp = *pUp;
        ALfloat orientation[6];
        ToLibrary(m_ListenerForward, orientation);
        ToLibrary(m_ListenerUp, orientation + 3);
        alListenerfv(AL_ORIENTATION, orientation);
    }
}

void AudioCore::GetListener(SoundVector* pPosition, SoundVector* pVelocity, SoundVector* pForward,
                            SoundVector* pUp) const
{
    if (pPosition)
        *pPosition = m_ListenerPosition;
    if (pVelocity)
        *pVelocity = m_ListenerVelocity;
    if (pForward)
        *pForward = m_ListenerForward;
    if (pUp)
        *pUp = m_ListenerUp;
}

void AudioCore::PumpStream(Voice& voice)
{
    Sound* pSound = voice.pSound;
    const ALuint source = voice.source;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        voice.freeBuffers.push_back(buffer);
    }
    bool rewound = false;
    while (!voice.freeBuffers.empty() && !voice.streamEnded)
    {
        m_Pcm.clear();
        if (pSound->m_pDecoder->Read(m_Pcm, StreamChunkFrames(pSound->m_SampleRate)) == 0)
        {
            // A file with no frames at all must not loop forever here.
            if (pSound->IsLooping() && !rewound && pSound->m_pDecoder->Rewind())
                rewound = true;
            else
                voice.streamEnded = true;
            continue;
        }
        rewound = false;
        const ALuint buffer = voice.freeBuffers.back();
        voice.freeBuffers.pop_back();
        alBufferData(buffer, FormatOf(pSound->m_Channels), m_Pcm.data(),
                     static_cast<ALsizei>(m_Pcm.size() * sizeof(std::int16_t)), pSound->m_SampleRate);
        alSourceQueueBuffers(source, 1, &buffer);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // A queue that ran dry stops the source; start it again once refilled.
    if (state == AL_STOPPED && queued > 0 && !(voice.paused || m_MasterPaused))
        alSourcePlay(source);
}

void AudioCore::PumpStreams()
{
    for (Voice& voice : m_Voices)
        if (voice.active && !voice.waiting && voice.pSound->IsStream())
            PumpStream(voice);
}

void AudioCore::Update()
{
    MakeCurrent();
    FinishLoads(false);
    ReclaimFinished();
    PumpStreams();
    if (m_Output == SoundOutput::NoSound)
    {
        // The silent output mixes as much as real time has passed, so sounds
        // end and streams advance as they would on a device.
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - m_LastRender).count();
        m_LastRender = now;
        const int frames = static_cast<int>(std::min(seconds, 0.25) * m_SampleRate);
        if (frames > 0)
        {
            m_Discard.resize(static_cast<size_t>(frames) * 2);
            RenderChunked(m_Discard.data(), frames);
        }
    }
}

void AudioCore::RenderChunked(float* pStereo, int frames)
{
    constexpr int kChunk = 1024;
    while (frames > 0)
    {
        const int count = std::min(frames, kChunk);
        PumpStreams();
        alcRenderSamplesSOFT(m_pDevice, pStereo, count);
        pStereo += static_cast<size_t>(count) * 2;
        frames -= count;
    }
}

SoundResult AudioCore::Render(float* pStereo, int frames)
{
    if (m_Output != SoundOutput::Loopback)
        return SOUND_ERR_UNSUPPORTED;
    if (!pStereo || frames < 0)
        return SOUND_ERR_INVALID_PARAM;
    MakeCurrent();
    // A rendering caller hears every sound it started, decoded or not yet.
    FinishLoads(true);
    RenderChunked(pStereo, frames);
    return SOUND_OK;
}

#pragma once
#include "platform/audio/Channel.h"
#include "platform/audio/ChannelGroup.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundResult.h"
#include "platform/audio/SoundTypes.h"

#include <memory>

// The sound system: one output device, a fixed set of voices, the master
// group and the 3D listener. Create, optionally SetOutput, Init, then Update
// once per frame (it refills streams and reclaims finished voices).
class SoundSystem
{
public:
    static SoundResult Create(SoundSystem** ppSystem);
    // Stops everything, closes the output and deletes the object.
    SoundResult Release();

    SoundResult GetVersion(unsigned* pVersion) const;
    SoundResult GetNumDrivers(int* pCount) const;
    // Before Init only.
    SoundResult SetOutput(SoundOutput output);
    SoundResult GetOutput(SoundOutput* pOutput) const;
    // maxChannels voices are made, at most 32. With SoundOutput::Auto and no
    // device that opens, the system falls back to the silent output and still
    // succeeds (see FellBackToNoSound).
    SoundResult Init(int maxChannels, unsigned flags);
    bool FellBackToNoSound() const { return m_FellBack; }
    SoundResult Update();

    SoundResult CreateSound(const char* pName, unsigned mode, Sound** ppSound);
    SoundResult CreateStream(const char* pName, unsigned mode, Sound** ppSound);
    // pGroup may be null (the master group is the only group). When every
    // voice is busy, the oldest playback is stolen.
    SoundResult PlaySound(Sound* pSound, ChannelGroup* pGroup, bool paused, Channel* pChannel);
    SoundResult GetMasterChannelGroup(ChannelGroup** ppGroup);
    SoundResult GetChannelsPlaying(int* pCount) const;

    // Only listener 0 exists. Any pointer may be null to keep that value.
    SoundResult Set3DListenerAttributes(int listener, const SoundVector* pPosition, const SoundVector* pVelocity,
                                        const SoundVector* pForward, const SoundVector* pUp);
    SoundResult Get3DListenerAttributes(int listener, SoundVector* pPosition, SoundVector* pVelocity,
                                        SoundVector* pForward, SoundVector* pUp) const;

    // Loopback output: mixes the next frames into interleaved stereo floats
    // at GetSampleRate(), refilling streams as it goes.
    SoundResult RenderSamples(float* pStereo, int frames);
    int GetSampleRate() const;

private:
    SoundSystem();
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    SoundOutput m_Output = SoundOutput::Auto;
    bool m_FellBack = false;
    std::shared_ptr<AudioCore> m_pCore;
    ChannelGroup m_MasterGroup;
};

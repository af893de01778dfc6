/*
 * Implements the sound system's public calls as thin checks in front of a shared AudioCore. Before
 * Init only the output choice and the driver count can be used; Init makes and opens the core and
 * binds the master group to it. Later calls check for the core, validate their arguments and
 * forward the work. Update also forwards the audio library's log lines each frame.
 */
#include "platform/audio/SoundSystem.h"

#include "platform/audio/AudioCore.h"
#include "platform/audio/AudioLibraryLog.h"

// The master group starts bound to no core; Init rebinds it once a core is open.
SoundSystem::SoundSystem() : m_MasterGroup(std::weak_ptr<AudioCore>()) {}

SoundSystem::~SoundSystem() = default;

SoundResult SoundSystem::Create(SoundSystem** ppSystem)
{
    if (!ppSystem)
        return SOUND_ERR_INVALID_PARAM;
    *ppSystem = new SoundSystem;
    return SOUND_OK;
}

SoundResult SoundSystem::Release()
{
    // Handles and sounds still held elsewhere see the core gone and fail
    // safely from here on.
    delete this;
    // Nothing touches members after the delete; only a constant is returned.
    return SOUND_OK;
}

SoundResult SoundSystem::GetVersion(unsigned* pVersion) const
{
    if (!pVersion)
        return SOUND_ERR_INVALID_PARAM;
    *pVersion = SOUND_VERSION;
    return SOUND_OK;
}

SoundResult SoundSystem::GetNumDrivers(int* pCount) const
{
    if (!pCount)
        return SOUND_ERR_INVALID_PARAM;
    *pCount = m_Output == SoundOutput::Auto ? AudioCore::CountDevices() : 1;
    return SOUND_OK;
}

SoundResult SoundSystem::SetOutput(SoundOutput output)
{
    // The output cannot change once a core exists.
    if (m_pCore)
        return SOUND_ERR_INITIALIZED;
    m_Output = output;
    return SOUND_OK;
}

SoundResult SoundSystem::GetOutput(SoundOutput* pOutput) const
{
    if (!pOutput)
        return SOUND_ERR_INVALID_PARAM;
    *pOutput = m_pCore ? m_pCore->GetOutput() : m_Output;
    return SOUND_OK;
}

// The flags are not used.
SoundResult SoundSystem::Init(int maxChannels, unsigned)
{
    if (m_pCore)
        return SOUND_ERR_INITIALIZED;
    if (maxChannels <= 0)
        return SOUND_ERR_INVALID_PARAM;
    auto core = std::make_shared<AudioCore>();
    // The core is kept only if it opens, so a failed Init leaves the system uninitialized and Init
    // can be tried again.
    const SoundResult result = core->Open(m_Output, maxChannels, &m_FellBack);
    if (result != SOUND_OK)
        return result;
    m_pCore = std::move(core);
    // The group holds the core so that group calls reach the same voices.
    m_MasterGroup = ChannelGroup(m_pCore);
    return SOUND_OK;
}

SoundResult SoundSystem::Update()
{
    if (!m_pCore)
        return SOUND_ERR_UNINITIALIZED;
    m_pCore->Update();
    // Done after the core's update so that messages it produced in this frame are forwarded in the
    // same frame.
    AudioLibraryLog::Forward();
    return SOUND_OK;
}

SoundResult SoundSystem::CreateSound(const char* pName, unsigned mode, Sound** ppSound)
{
    // The output is cleared first, so any failure leaves the caller with null.
    if (ppSound)
        *ppSound = nullptr;
    if (!m_pCore)
        return SOUND_ERR_UNINITIALIZED;
    // The stream flag in the mode chooses between a whole decode and a stream.
    return m_pCore->LoadSound(pName, mode, (mode & SOUND_CREATESTREAM) != 0, ppSound);
}

SoundResult SoundSystem::CreateStream(const char* pName, unsigned mode, Sound** ppSound)
{
    if (ppSound)
        *ppSound = nullptr;
    if (!m_pCore)
        return SOUND_ERR_UNINITIALIZED;
    // The stream bit is forced on, whatever mode the caller passed.
    return m_pCore->LoadSound(pName, mode | SOUND_CREATESTREAM, true, ppSound);
}

SoundResult SoundSystem::PlaySound(Sound* pSound, ChannelGroup* pGroup, bool paused, Channel* pChannel)
{
    if (pChannel)
        *pChannel = Channel();
    if (!m_pCore)
        return SOUND_ERR_UNINITIALIZED;
    // The master group is the only group, so any other pointer is rejected.
    if (pGroup && pGroup != &m_MasterGroup)
        return SOUND_ERR_INVALID_PARAM;
    // A local handle is filled when the caller passes none, so the core always has a handle to
    // write.
    Channel ignored;
    return m_pCore->Play(pSound, paused, pChannel ? pChannel : &ignored);
}

SoundResult SoundSystem::GetMasterChannelGroup(ChannelGroup** ppGroup)
{
    if (!ppGroup)
        return SOUND_ERR_INVALID_PARAM;
    *ppGroup = nullptr;
    if (!m_pCore)
        return SOUND_ERR_UNINITIALIZED;
    *ppGroup = &m_MasterGroup;
    return SOUND_OK;
}

SoundResult SoundSystem::GetChannelsPlaying(int* pCount) const
{
    if (!pCount)
        return SOUND_ERR_INVALID_PARAM;
    *pCount = 0;
    if (!m_pCore)
        return SOUND_ERR_UNINITIALIZED;
    *pCount = m_pCore->CountActive();
    return SOUND_OK;
}

SoundResult SoundSystem::Set3DListenerAttributes(int listener, const SoundVector* pPosition,
                                                 const SoundVector* pVelocity, const SoundVector* pForward,
                                                 const SoundVector* pUp)
{
    if (!m_pCore)
        return SOUND_ERR_UNINITIALIZED;
    // Only listener 0 is accepted.
    if (listener != 0)
        return SOUND_ERR_INVALID_PARAM;
    m_pCore->SetListener(pPosition, pVelocity, pForward, pUp);
    return SOUND_OK;
}

SoundResult SoundSystem::Get3DListenerAttributes(int listener, SoundVector* pPosition, SoundVector* pVelocity,
                                                 SoundVector* pForward, SoundVector* pUp) const
{
    if (!m_pCore)
        return SOUND_ERR_UNINITIALIZED;
    if (listener != 0)
        return SOUND_ERR_INVALID_PARAM;
    m_pCore->GetListener(pPosition, pVelocity, pForward, pUp);
    return SOUND_OK;
}

SoundResult SoundSystem::RenderSamples(float* pStereo, int frames)
{
    if (!m_pCore)
        return SOUND_ERR_UNINITIALIZED;
    return m_pCore->Render(pStereo, frames);
}

// Returns 0 before Init, when there is no core to ask.
int SoundSystem::GetSampleRate() const { return m_pCore ? m_pCore->GetSampleRate() : 0; }

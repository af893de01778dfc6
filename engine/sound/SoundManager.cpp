/*
 * Keeps the process's single sound system. CreateInstance builds it once and runs Initialize,
 * whose checked steps stop at the first failure and leave the system created but not ready. Later
 * calls return the same instance, whatever output they ask for. Pause, resume and Update each do
 * nothing when no system was created.
 */
#include "engine/sound/SoundManager.h"

#include "engine/core/Logger.h"
#include "platform/audio/AudioDeviceOpener.h"
#include "platform/audio/SoundLoader.h"

#include <string>

SoundManager* SoundManager::m_pInstance = nullptr;

// Auto lets the system choose. A test that wants a given output must call CreateInstance before
// any GetInstance does.
SoundManager* SoundManager::GetInstance() { return CreateInstance(SoundOutput::Auto); }

SoundManager* SoundManager::CreateInstance(SoundOutput output)
{
    if (!m_pInstance)
    {
        m_pInstance = new SoundManager;
        m_pInstance->Initialize(output);
    }
    return m_pInstance;
}

void SoundManager::DestroyInstance()
{
    delete m_pInstance;
    // Cleared so that a later GetInstance builds a fresh manager instead of returning the deleted
    // one.
    m_pInstance = nullptr;
}

void SoundManager::OpenDeviceEarly()
{
    if (!m_pInstance)
        AudioDeviceOpener::Start();
}

void SoundManager::ReleaseEarlyDevice() { AudioDeviceOpener::Discard(); }

void SoundManager::HoldLoads(bool held) { SoundLoader::HoldAll(held); }

SoundManager::~SoundManager()
{
    if (m_pSystem)
        m_pSystem->Release();
}

void SoundManager::Initialize(SoundOutput output)
{
    if (!ErrorCheck(SoundSystem::Create(&m_pSystem)))
        return;
    unsigned version = 0;
    // A version below RequiredVersion stops here, after CheckVersion has logged both values in
    // hex.
    if (!ErrorCheck(m_pSystem->GetVersion(&version)) || !CheckVersion(version))
        return;
    // With Auto, SetOutput is skipped and the system keeps its own choice.
    if (output != SoundOutput::Auto && !ErrorCheck(m_pSystem->SetOutput(output)))
        return;
    int drivers = 0;
    if (!ErrorCheck(m_pSystem->GetNumDrivers(&drivers)))
        return;
    // With no driver the silent output is chosen and still initialised:
    // left uninitialised, every later per-frame call would fail and raise an
    // error box each frame on a machine without sound.
    if (drivers == 0 && !ErrorCheck(m_pSystem->SetOutput(SoundOutput::NoSound)))
        return;
    if (!ErrorCheck(m_pSystem->Init(ChannelCount, SOUND_INIT_NORMAL)))
        return;
    // No driver, or a device that failed to open, leaves the game silent. This is logged as a
    // warning rather than an error because play goes on.
    if (drivers == 0 || m_pSystem->FellBackToNoSound())
        Logger::LogWarning(L"SoundManager> No audio device could be opened; the game runs without sound.");
}

bool SoundManager::CheckVersion(unsigned version)
{
    if (version >= RequiredVersion)
        return true;
    Logger::LogFormat(LogLevel::Error,
                      L"SoundManager Initialization Failed!\n\nYou are using an old version of FMOD %08x. This "
                      L"program requires %08x\n",
                      version, RequiredVersion);
    return false;
}

bool SoundManager::ErrorCheck(SoundResult result)
{
    if (result == SOUND_OK)
        return true;
    Logger::LogError(L"FMOD error! \n[" + std::to_wstring(static_cast<int>(result)) + L"] " + SoundResultText(result) +
                     L"\n");
    return false;
}

void SoundManager::PauseAllSounds()
{
    ChannelGroup* pMaster = nullptr;
    // Pausing the master group silences everything under it without changing any channel's own
    // pause. With no system or no master group, nothing happens.
    if (m_pSystem && m_pSystem->GetMasterChannelGroup(&pMaster) == SOUND_OK)
        pMaster->SetPaused(true);
}

void SoundManager::ResumeAllSounds()
{
    ChannelGroup* pMaster = nullptr;
    if (m_pSystem && m_pSystem->GetMasterChannelGroup(&pMaster) == SOUND_OK)
        pMaster->SetPaused(false);
}

void SoundManager::Update()
{
    // Unchecked: it fails only for a system that never initialised, and
    // that was reported once already.
    if (m_pSystem)
        m_pSystem->Update();
}

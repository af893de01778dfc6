#pragma once
#include "platform/audio/SoundSystem.h"

// The one sound system of the process. Created and initialised by the first
// GetInstance (the application's start-up calls it), deleted by
// DestroyInstance in the application's shutdown.
class SoundManager final
{
public:
    static constexpr unsigned RequiredVersion = 0x00010608;
    static constexpr int ChannelCount = 32;

    static SoundManager* GetInstance();
    // Tests pick the output (the loopback one renders on demand); does
    // nothing when the manager already exists.
    static SoundManager* CreateInstance(SoundOutput output);
    static void DestroyInstance();
    // Start-up: opens the default device in the background for the first
    // GetInstance to take (nothing when the manager exists already).
    // ReleaseEarlyDevice closes it when no manager took it.
    static void OpenDeviceEarly();
    static void ReleaseEarlyDevice();
    // While held, sounds made are decoded later (see SoundLoader::HoldAll):
    // a game's start-up holds them until its first frame is shown.
    static void HoldLoads(bool held);
    static bool HasInstance() { return m_pInstance != nullptr; }

    SoundSystem* GetSystem() const { return m_pSystem; }

    // True for SOUND_OK; otherwise an ERROR with the code and its text.
    static bool ErrorCheck(SoundResult result);

    // The master channel group; each channel's own pause survives a resume.
    void PauseAllSounds();
    void ResumeAllSounds();
    // Once per frame: refills streams and reclaims finished channels.
    void Update();

    // False, with the ERROR line, for a system older than RequiredVersion.
    static bool CheckVersion(unsigned version);

private:
    SoundManager() = default;
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    void Initialize(SoundOutput output);

    static SoundManager* m_pInstance;
    SoundSystem* m_pSystem = nullptr;
};

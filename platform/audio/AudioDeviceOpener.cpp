#include "platform/audio/AudioDeviceOpener.h"

#include "platform/audio/AudioLibraryLog.h"
#include "platform/audio/EarlyAudioDevice.h"

#include <thread>

namespace
{
// Joins on destruction: a program that ends without closing the game still
// waits for the open rather than terminating.
std::jthread g_Thread;
bool g_Prepared = false;
ALCdevice* g_pDevice = nullptr;
ALCcontext* g_pContext = nullptr;
}

void AudioDeviceOpener::Start()
{
    if (g_Prepared)
        return;
    g_Prepared = true;
    AudioLibraryLog::Capture();
    // The thread alone writes the pair until it is joined.
    g_Thread = std::jthread(
        []
        {
            AudioLibraryLog::HoldAlsaLines();
            g_pDevice = alcOpenDevice(nullptr);
            g_pContext = g_pDevice ? alcCreateContext(g_pDevice, nullptr) : nullptr;
        });
}

void AudioDeviceOpener::Finish()
{
    if (g_Thread.joinable())
        g_Thread.join();
}

bool TakeEarlyAudioDevice(ALCdevice*& pDevice, ALCcontext*& pContext)
{
    AudioDeviceOpener::Finish();
    if (!g_Prepared)
        return false;
    pDevice = g_pDevice;
    pContext = g_pContext;
    g_pDevice = nullptr;
    g_pContext = nullptr;
    g_Prepared = false;
    return true;
}

void AudioDeviceOpener::Discard()
{
    ALCdevice* pDevice = nullptr;
    ALCcontext* pContext = nullptr;
    if (!TakeEarlyAudioDevice(pDevice, pContext))
        return;
    AudioLibraryLog::Opened(pContext != nullptr);
    if (pContext)
        alcDestroyContext(pContext);
    if (pDevice)
        alcCloseDevice(pDevice);
}

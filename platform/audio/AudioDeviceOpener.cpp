#include "platform/audio/AudioDeviceOpener.h"

std::jthread AudioDeviceOpener::m_Thread;
bool AudioDeviceOpener::m_Prepared = false;
ALCdevice* AudioDeviceOpener::m_pDevice = nullptr;
ALCcontext* AudioDeviceOpener::m_pContext = nullptr;

void AudioDeviceOpener::Start()
{
    if (m_Prepared)
        return;
    m_Prepared = true;
    // The thread alone writes the pair until it is joined.
    m_Thread = std::jthread(
        []
        {
            m_pDevice = alcOpenDevice(nullptr);
            m_pContext = m_pDevice ? alcCreateContext(m_pDevice, nullptr) : nullptr;
        });
}

void AudioDeviceOpener::Finish()
{
    if (m_Thread.joinable())
        m_Thread.join();
}

bool AudioDeviceOpener::Take(ALCdevice*& pDevice, ALCcontext*& pContext)
{
    Finish();
    if (!m_Prepared)
        return false;
    pDevice = m_pDevice;
    pContext = m_pContext;
    m_pDevice = nullptr;
    m_pContext = nullptr;
    m_Prepared = false;
    return true;
}

void AudioDeviceOpener::Discard()
{
    ALCdevice* pDevice = nullptr;
    ALCcontext* pContext = nullptr;
    if (!Take(pDevice, pContext))
        return;
    if (pContext)
        alcDestroyContext(pContext);
    if (pDevice)
        alcCloseDevice(pDevice);
}

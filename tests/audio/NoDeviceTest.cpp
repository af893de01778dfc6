#include "platform/audio/AudioDeviceOpener.h"
#include "platform/audio/EarlyAudioDevice.h"
#include "platform/audio/SoundSystem.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

// Run with a device list that cannot open (see CMakeLists.txt): the system
// must come up on its silent output, and sounds still run their course.
TEST(NoDevice, TheSystemFallsBackToASilentOutputThatKeepsTime)
{
    SoundSystem* pSystem = nullptr;
    ASSERT_EQ(SOUND_OK, SoundSystem::Create(&pSystem));
    ASSERT_EQ(SOUND_OK, pSystem->Init(32, SOUND_INIT_NORMAL));
    EXPECT_TRUE(pSystem->FellBackToNoSound());
    SoundOutput output = SoundOutput::Auto;
    EXPECT_EQ(SOUND_OK, pSystem->GetOutput(&output));
    EXPECT_EQ(SoundOutput::NoSound, output);

    Sound* pSound = nullptr;
    ASSERT_EQ(SOUND_OK, pSystem->CreateSound("Resources/Sounds/Pickup.wav", SOUND_3D, &pSound));
    Channel channel;
    ASSERT_EQ(SOUND_OK, pSystem->PlaySound(pSound, nullptr, false, &channel));
    const SoundVector position{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(SOUND_OK, channel.Set3DAttributes(&position, nullptr));
    EXPECT_EQ(SOUND_OK, pSystem->Set3DListenerAttributes(0, &position, nullptr, nullptr, nullptr));
    bool playing = false;
    for (int i = 0; i < 200 && channel.IsPlaying(&playing) == SOUND_OK; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(SOUND_OK, pSystem->Update());
    }
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, channel.IsPlaying(&playing));
    pSound->Release();
    pSystem->Release();
}

// Opened early in the background (as start-up does), a device that cannot
// open must lead to the same silent fallback as an open on the spot.
TEST(NoDevice, AnEarlyOpenThatFailsFallsBackTheSameWay)
{
    AudioDeviceOpener::Start();
    SoundSystem* pSystem = nullptr;
    ASSERT_EQ(SOUND_OK, SoundSystem::Create(&pSystem));
    ASSERT_EQ(SOUND_OK, pSystem->Init(32, SOUND_INIT_NORMAL));
    EXPECT_TRUE(pSystem->FellBackToNoSound());
    pSystem->Release();
    // Taken by the open: nothing is left to close.
    ALCdevice* pDevice = nullptr;
    ALCcontext* pContext = nullptr;
    EXPECT_FALSE(TakeEarlyAudioDevice(pDevice, pContext));
}

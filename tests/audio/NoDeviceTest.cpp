#include "platform/audio/AudioDeviceOpener.h"
#include "platform/audio/EarlyAudioDevice.h"
#include "platform/audio/SoundSystem.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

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

// What the sound libraries write on standard error about a device that does
// not open (ALSA's lines and OpenAL's own) stays out of it: the game's own
// warning says it, once. Opened on the spot and early, twice each.
TEST(NoDevice, TheSoundLibrariesKeepQuietAboutIt)
{
    TempFolder folder;
    const std::filesystem::path errorsPath = folder.Path() / "stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(2);
    ASSERT_GE(saved, 0);
    const int file = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::dup2(file, 2), 2);
    for (const bool early : {false, true, false, true})
    {
        if (early)
            AudioDeviceOpener::Start();
        SoundSystem* pSystem = nullptr;
        EXPECT_EQ(SOUND_OK, SoundSystem::Create(&pSystem));
        EXPECT_EQ(SOUND_OK, pSystem->Init(32, SOUND_INIT_NORMAL));
        EXPECT_TRUE(pSystem->FellBackToNoSound());
        EXPECT_EQ(SOUND_OK, pSystem->Update());
        pSystem->Release();
    }
    // A line written meanwhile by anyone else still comes through.
    std::fputs("the game's own line\n", stderr);
    std::fflush(stderr);
    ASSERT_EQ(::dup2(saved, 2), 2);
    ::close(saved);
    ::close(file);
    std::ifstream in(errorsPath);
    ASSERT_TRUE(in.good());
    std::stringstream errors;
    errors << in.rdbuf();
    EXPECT_EQ(errors.str(), "the game's own line\n");
}

#include "platform/audio/AudioDeviceOpener.h"
#include "platform/audio/EarlyAudioDevice.h"
#include "platform/audio/SoundSystem.h"

#include <gtest/gtest.h>

// The default device opened in the background is the one the first
// default-output system plays on; one nobody takes is closed.
TEST(AudioDeviceOpener, TheFirstDefaultOpenTakesTheEarlyDevice)
{
    AudioDeviceOpener::Start();
    AudioDeviceOpener::Start(); // a second start keeps the first open
    SoundSystem* pSystem = nullptr;
    ASSERT_EQ(SOUND_OK, SoundSystem::Create(&pSystem));
    int drivers = 0;
    ASSERT_EQ(SOUND_OK, pSystem->GetNumDrivers(&drivers));
    ASSERT_GT(drivers, 0); // the null driver of the test set-up
    ASSERT_EQ(SOUND_OK, pSystem->Init(32, SOUND_INIT_NORMAL));
    EXPECT_FALSE(pSystem->FellBackToNoSound());
    SoundOutput output = SoundOutput::NoSound;
    EXPECT_EQ(SOUND_OK, pSystem->GetOutput(&output));
    EXPECT_EQ(SoundOutput::Auto, output);
    ALCdevice* pDevice = nullptr;
    ALCcontext* pContext = nullptr;
    EXPECT_FALSE(TakeEarlyAudioDevice(pDevice, pContext));
    pSystem->Release();

    AudioDeviceOpener::Start();
    AudioDeviceOpener::Discard();
    EXPECT_FALSE(TakeEarlyAudioDevice(pDevice, pContext));
    AudioDeviceOpener::Discard(); // nothing prepared: nothing happens
}

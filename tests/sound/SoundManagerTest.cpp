/*
 * Checks the sound manager's static helpers and the lifetime of its instance. Error codes turn
 * into message boxes that show their number and text, and older library versions are refused. The
 * instance is created on first use and can be destroyed twice without harm. Pausing and then
 * resuming all sounds leaves alone the channels that were paused on their own.
 */
#include "engine/sound/SoundManager.h"
#include "tests/audio/AudioListening.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* kTone = "Resources/Sounds/Tone440.wav";
constexpr const char* kStereo = "Resources/Sounds/StereoTone.wav";

TEST(SoundManager, ErrorCheckPassesOkAndReportsTheCodeAndItsText)
{
    LogCapture capture;
    // Success returns true and shows no box.
    EXPECT_TRUE(SoundManager::ErrorCheck(SOUND_OK));
    EXPECT_TRUE(capture.Boxes().empty());

    EXPECT_FALSE(SoundManager::ErrorCheck(SOUND_ERR_INVALID_HANDLE));
    ASSERT_EQ(1u, capture.Boxes().size());
    // Box text is a fixed prefix, then the code in brackets, then the text SoundResultText gives
    // for it.
    const std::wstring expected = L"FMOD error! \n[" + std::to_wstring(static_cast<int>(SOUND_ERR_INVALID_HANDLE)) +
                                  L"] " + SoundResultText(SOUND_ERR_INVALID_HANDLE) + L"\n";
    EXPECT_EQ(expected, capture.Boxes()[0]);

    // A code outside the known set still formats, with "Unknown error." as its text.
    EXPECT_FALSE(SoundManager::ErrorCheck(static_cast<SoundResult>(9999)));
    EXPECT_EQ(L"FMOD error! \n[9999] Unknown error.\n", capture.Boxes()[1]);
}

TEST(SoundManager, AnOldSystemVersionIsRefusedWithBothVersions)
{
    LogCapture capture;
    // An accepted version returns true with no box.
    EXPECT_TRUE(SoundManager::CheckVersion(0x00010608));
    EXPECT_TRUE(capture.Boxes().empty());
    EXPECT_FALSE(SoundManager::CheckVersion(0x00010500));
    ASSERT_EQ(1u, capture.Boxes().size());
    // Both versions are printed as eight hex digits, the one found first and the one required
    // second.
    EXPECT_EQ(L"SoundManager Initialization Failed!\n\nYou are using an old version of FMOD 00010500. This program "
              L"requires 00010608\n",
              capture.Boxes()[0]);
}

// The test main selects the library's null device, as on a build machine.
TEST(SoundManager, FirstUseInitialisesTheSystemWithoutAnyBox)
{
    LogCapture capture;
    // No instance exists before first use.
    ASSERT_FALSE(SoundManager::HasInstance());
    SoundManager* pManager = SoundManager::GetInstance();
    // A second call returns the same instance.
    EXPECT_EQ(pManager, SoundManager::GetInstance());
    ASSERT_NE(nullptr, pManager->GetSystem());
    Sound* pSound = nullptr;
    EXPECT_TRUE(SoundManager::ErrorCheck(pManager->GetSystem()->CreateSound(kTone, SOUND_DEFAULT, &pSound)));
    Channel channel;
    EXPECT_TRUE(SoundManager::ErrorCheck(pManager->GetSystem()->PlaySound(pSound, nullptr, false, &channel)));
    pManager->Update();
    pSound->Release();
    SoundManager::DestroyInstance();
    EXPECT_FALSE(SoundManager::HasInstance());
    EXPECT_TRUE(capture.Boxes().empty());
    SoundManager::DestroyInstance(); // a second shutdown finds nothing to delete
}

TEST(SoundManager, PauseThenResumeRestoresEveryChannelButTheOnesPausedThemselves)
{
    SoundManager* pManager = SoundManager::CreateInstance(SoundOutput::Loopback);
    SoundSystem* pSystem = pManager->GetSystem();
    Sound* pTone = nullptr;
    Sound* pStereo = nullptr;
    ASSERT_EQ(SOUND_OK, pSystem->CreateSound(kTone, SOUND_LOOP_NORMAL, &pTone));
    ASSERT_EQ(SOUND_OK, pSystem->CreateSound(kStereo, SOUND_LOOP_NORMAL, &pStereo));
    Channel tone;
    Channel stereo;
    ASSERT_EQ(SOUND_OK, pSystem->PlaySound(pTone, nullptr, false, &tone));
    // Passing true starts this channel paused.
    ASSERT_EQ(SOUND_OK, pSystem->PlaySound(pStereo, nullptr, true, &stereo));

    pManager->PauseAllSounds();
    // Pausing all sounds silences the output.
    EXPECT_LT(Listen(pSystem, 0.2).Rms(0, 0.05), 1e-4);
    pManager->ResumeAllSounds();
    const Heard heard = Listen(pSystem, 0.3);
    EXPECT_NEAR(440.0, heard.Pitch(1, 0.1), 10.0); // the tone alone: the paused stereo stays paused
    bool paused = false;
    // Resume clears the pause on the tone but leaves the stereo channel paused.
    EXPECT_EQ(SOUND_OK, tone.GetPaused(&paused));
    EXPECT_FALSE(paused);
    EXPECT_EQ(SOUND_OK, stereo.GetPaused(&paused));
    EXPECT_TRUE(paused);

    pTone->Release();
    pStereo->Release();
    SoundManager::DestroyInstance();
}
}

/*
 * Runs the sound manager through a level's usual sound calls when no audio device opens. Creating
 * and playing a 3D sound, moving source and listener for ten frames with an update each frame, and
 * pausing then resuming all sounds must each succeed. The test expects the warning that no device
 * opened and no message box. The instance is created by GetInstance and destroyed at the end.
 */
#include "engine/sound/SoundManager.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

TEST(SoundManagerWithoutDevice, RunsSilentlyWithOneWarningAndNoBoxes)
{
    LogCapture capture;
    SoundManager* pManager = SoundManager::GetInstance();
    SoundSystem* pSystem = pManager->GetSystem();
    ASSERT_NE(nullptr, pSystem);
    Sound* pSound = nullptr;
    ASSERT_TRUE(SoundManager::ErrorCheck(pSystem->CreateSound("Resources/Sounds/Tone440.wav", SOUND_3D, &pSound)));
    Channel channel;
    ASSERT_TRUE(SoundManager::ErrorCheck(pSystem->PlaySound(pSound, nullptr, false, &channel)));
    // What a level does every frame: move the source and the listener, update.
    for (int frame = 0; frame < 10; ++frame)
    {
        // Source and listener share one position, moving one unit along x per frame.
        const SoundVector position{static_cast<float>(frame), 0.0f, 0.0f};
        EXPECT_TRUE(SoundManager::ErrorCheck(channel.Set3DAttributes(&position, nullptr)));
        EXPECT_TRUE(
            SoundManager::ErrorCheck(pSystem->Set3DListenerAttributes(0, &position, nullptr, nullptr, nullptr)));
        pManager->Update();
    }
    pManager->PauseAllSounds();
    pManager->ResumeAllSounds();
    EXPECT_TRUE(capture.Boxes().empty());
    EXPECT_TRUE(capture.Contains(L"[WARNING] SoundManager> No audio device could be opened"));
    pSound->Release();
    SoundManager::DestroyInstance();
}

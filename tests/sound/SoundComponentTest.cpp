/*
 * Tests the sound component against a sound system whose output the test can capture and measure.
 * The fixture configures each component before its object is initialised and keeps the object in a
 * list it owns, so teardown destroys the components before the sound manager. Tests compare
 * loudness and left–right balance of the captured output, check channel handles, and count
 * warnings for missing files. The last test runs a sound on the silent output inside a running
 * scene.
 */
#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/core/FileReport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundComponent.h"
#include "engine/sound/SoundManager.h"
#include "tests/audio/AudioListening.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/LogCapture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{
constexpr const wchar_t* kTone = L"Resources/Sounds/Tone440.wav";

class SoundComponentTest : public ::testing::Test
{
protected:
    // Loopback output, so Listen can capture what the system plays.
    void SetUp() override { m_pSystem = SoundManager::CreateInstance(SoundOutput::Loopback)->GetSystem(); }
    void TearDown() override
    {
        // Objects are destroyed first and then the manager, so component teardown runs while the
        // sound system still exists.
        m_Objects.clear();
        SoundManager::DestroyInstance();
    }

    SoundComponent* AddObject(const std::wstring& asset, bool is3D, bool loop, bool autoPlay, float volume = 1.0f)
    {
        auto pObject = std::make_unique<GameObject>();
        auto* pSound = new SoundComponent;
        // Every setting goes in before AddComponent and RootInitialize, since initialisation is
        // where the sound loads and auto-play starts.
        pSound->SetSoundAsset(asset);
        pSound->SetIs3D(is3D);
        pSound->SetLoop(loop);
        pSound->SetAutoPlay(autoPlay);
        pSound->SetVolume(volume);
        pObject->AddComponent(pSound);
        // Initialised with the fixture's own bare SceneContext, not inside a scene.
        pObject->RootInitialize(m_Context);
        m_Objects.push_back(std::move(pObject));
        return pSound;
    }

    SceneContext m_Context;
    SoundSystem* m_pSystem = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
};

TEST_F(SoundComponentTest, A2DAutoPlaySoundPlaysAtItsVolumeFromInitialize)
{
    SoundComponent* pLoud = AddObject(kTone, false, true, true, 1.0f);
    // Reference loudness of the full-volume tone.
    const double full = Listen(m_pSystem, 0.3).Rms(0, 0.1);
    ASSERT_GT(full, 0.1);
    EXPECT_TRUE(pLoud->GetSound()->IsStream());
    // Stopped, so the second sound is heard alone.
    pLoud->GetChannel().Stop();

    AddObject(kTone, false, true, true, 0.25f);
    // Loudness scales with volume: at 0.25 the RMS ratio is 0.25, so for example 0.4 at full
    // becomes 0.1.
    EXPECT_NEAR(0.25, Listen(m_pSystem, 0.3).Rms(0, 0.1) / full, 0.01);
}

// AutoPlay off leaves no channel: the volume is not set through one.
TEST_F(SoundComponentTest, WithoutAutoPlayItStaysSilentUntilPlayed)
{
    LogCapture capture;
    SoundComponent* pSound = AddObject(kTone, false, false, false, 0.5f);
    ASSERT_NE(nullptr, pSound->GetSound());
    // No channel exists until gameplay plays the sound.
    EXPECT_FALSE(pSound->GetChannel().IsSet());
    m_Objects.back()->RootUpdate(m_Context);
    // An update does not start the sound either.
    EXPECT_LT(Listen(m_pSystem, 0.2).Rms(0), 1e-6);

    // What gameplay does to play it.
    Channel channel;
    ASSERT_TRUE(SoundManager::ErrorCheck(m_pSystem->PlaySound(pSound->GetSound(), nullptr, false, &channel)));
    // The component takes the channel that gameplay started.
    pSound->SetChannel(channel);
    EXPECT_GT(Listen(m_pSystem, 0.2).Rms(0, 0.05), 0.1);
    EXPECT_TRUE(capture.Boxes().empty());
}

// A 3D file that is missing gives no sound to set distances on. The object
// stays silent without a box, and one warning per level load names the file,
// however many components use it.
TEST_F(SoundComponentTest, AMissingFileIsSilentWithOneWarningNamingIt)
{
    // The 3D pass runs first, so the 2D pass sees a file that already failed in an earlier load.
    for (bool is3D : {true, false})
    {
        // Starts a new level load, the span within which a file is reported once.
        FileReport::BeginLoad();
        LogCapture capture;
        for (int user = 0; user < 3; ++user)
        {
            // Three components share the missing file but produce one line between them.
            SoundComponent* pSound = AddObject(L"Resources/Sounds/NotThere.wav", is3D, true, true);
            EXPECT_EQ(nullptr, pSound->GetSound());
            EXPECT_FALSE(pSound->GetChannel().IsSet());
            m_Objects.back()->RootUpdate(m_Context);
        }
        EXPECT_TRUE(capture.Boxes().empty());
        // Exactly one line across all three components and their updates.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].rfind(L"[WARNING] ", 0), 0u);
        // The next load's line says it fails as before.
        EXPECT_NE(capture.Lines()[0].find(is3D ? L"'Resources/Sounds/NotThere.wav'"
                                               : L"Resources/Sounds/NotThere.wav fails as in an earlier load"),
                  std::wstring::npos)
            << capture.Lines()[0];
    }
}

TEST_F(SoundComponentTest, ALooping3DSoundFollowsItsObjectUntilItsChannelStops)
{
    LogCapture capture;
    SoundComponent* pSound = AddObject(kTone, true, true, true);
    GameObject* pObject = m_Objects.back().get();
    SoundVector position;
    ASSERT_EQ(SOUND_OK, pSound->GetChannel().Get3DAttributes(&position, nullptr));
    // A new 3D channel starts parked at ParkedPosition on x.
    EXPECT_EQ(SoundComponent::ParkedPosition, position.x);
    EXPECT_LT(Listen(m_pSystem, 0.1).Rms(0), 1e-6); // parked beyond its maximum distance

    pObject->GetTransform()->Translate(5.0f, 0.0f, 0.0f);
    // The update copies the object's new position to the channel.
    pObject->RootUpdate(m_Context);
    ASSERT_EQ(SOUND_OK, pSound->GetChannel().Get3DAttributes(&position, nullptr));
    EXPECT_FLOAT_EQ(5.0f, position.x);
    const Heard heard = Listen(m_pSystem, 0.2);
    // A source at x = 5 is heard on channel 1 at more than twice the level of channel 0.
    EXPECT_GT(heard.Rms(1, 0.1), 2.0 * heard.Rms(0, 0.1)); // to the listener's right

    // A stopped channel is no longer moved, and its stale handle raises nothing.
    pSound->GetChannel().Stop();
    pObject->GetTransform()->Translate(-5.0f, 0.0f, 0.0f);
    // The stopped channel is not moved, and the update must raise no box.
    pObject->RootUpdate(m_Context);
    EXPECT_TRUE(capture.Boxes().empty());
}

TEST_F(SoundComponentTest, DestroyingTheComponentEndsItsSound)
{
    SoundComponent* pSound = AddObject(kTone, true, true, true);
    // A copied handle that outlives the component.
    const Channel channel = pSound->GetChannel();
    bool playing = false;
    ASSERT_EQ(SOUND_OK, channel.IsPlaying(&playing));
    // Destroys the object and its component, after which the copied handle is invalid.
    m_Objects.clear();
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, channel.IsPlaying(&playing));
}

// The scene's frame runs the sound system's update: on the silent output a
// sound then runs its course in real time, as it would on a device.
TEST(SoundInTheScene, EveryFrameUpdatesTheSoundSystem)
{
    LogCapture capture;
    // Silent output: nothing is heard, but playback still advances.
    SoundManager::CreateInstance(SoundOutput::NoSound);
    GameScene* pScene = scenetest::MakeRunningScene();
    auto* pObject = new GameObject;
    auto* pSound = new SoundComponent;
    pSound->SetSoundAsset(L"Resources/Sounds/Pickup.wav"); // 0.3 s
    pSound->SetIs3D(true);
    pObject->AddComponent(pSound);
    pScene->AddChild(pObject);
    // The sound is already playing when AddChild returns.
    const Channel channel = pSound->GetChannel();
    bool playing = false;
    ASSERT_EQ(SOUND_OK, channel.IsPlaying(&playing));
    // Up to 200 frames of 10 ms, about 2 s, stopping as soon as the handle is no longer valid; the
    // 0.3 s sound should end after about 30 frames.
    for (int frame = 0; frame < 200 && channel.IsPlaying(&playing) == SOUND_OK; ++frame)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pScene->RootUpdate();
    }
    // The sound ended on its own because each scene update ran the sound system.
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, channel.IsPlaying(&playing));
    EXPECT_TRUE(capture.Boxes().empty());
    // The scene is released before the sound manager.
    SceneManager::Release();
    SoundManager::DestroyInstance();
}
}

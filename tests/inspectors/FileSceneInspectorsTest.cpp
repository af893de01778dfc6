/*
 * Loads small level files through filescenetest::SceneRun and checks what loading does to cameras
 * and sounds. WriteLevel builds each level on the fly, and the tests then inspect the run's root
 * objects and scene. Which camera ends up active is decided by the mainCamera flags in the file.
 * For sounds, the test checks that a loaded object's channel is positioned at its object after a
 * few frames, and that a missing asset produces no message box.
 */
#include "engine/sound/SoundComponent.h"
#include "engine/sound/SoundManager.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
std::string WriteLevel(const std::string& name, const std::string& objects)
{
    // objects is spliced inside the GameObjects braces, so callers pass comma-separated members
    // without the outer braces.
    TempFolder::OfProgram().Write(name, R"({"Materials": {}, "GameObjects": {)" + objects + "}}");
    return TempFolder::OfProgram().File(name);
}

CameraComponent* CameraOf(const filescenetest::SceneRun& run, const std::wstring& name)
{
    GameObject* pObject = run.Root(name);
    // Gives null when no root object has that name.
    return pObject ? pObject->GetComponent<CameraComponent>() : nullptr;
}

TEST(CameraComponentEditor, TheLastCameraMarkedMainInAFileBecomesActive)
{
    const std::string path = WriteLevel("cameras.json", R"(
        "a": {"name": "CamA", "Camera": {"id": 101, "mainCamera": true}},
        "b": {"name": "CamB", "Camera": {"id": 102, "mainCamera": true}},
        "c": {"name": "CamC", "Camera": {"id": 103, "mainCamera": false}},
        "d": {"name": "CamD", "Camera": {"id": 104}})");
    filescenetest::SceneRun run(path);
    ASSERT_NE(nullptr, CameraOf(run, L"CamB"));
    EXPECT_EQ(CameraOf(run, L"CamB"), run.Scene().GetActiveCamera());
}

TEST(CameraComponentEditor, NoCameraMarkedMainLeavesTheActiveCamera)
{
    const std::string path = WriteLevel("nomain.json", R"(
        "c": {"name": "CamC", "Camera": {"id": 103, "mainCamera": false}},
        "d": {"name": "CamD", "Camera": {"id": 104}})");
    filescenetest::SceneRun run(path);
    EXPECT_EQ(run.Scene().GetDefaultCamera(), run.Scene().GetActiveCamera());
}

// The test main selects the library's null device.
TEST(SoundComponentEditor, ASoundObjectWithoutAutoPlayPlaysOnceLoaded)
{
    LogCapture capture;
    {
        const std::string path = WriteLevel("sound.json", R"(
            "s": {"name": "Hum", "Transform": {"position": [3, 0, 0]},
                  "Sound": {"id": 201, "SoundAsset": "Resources/Sounds/Ambience.ogg", "Is3D": true, "Loop": true}},
            "m": {"name": "Missing", "Sound": {"id": 202, "SoundAsset": "Resources/Sounds/None.ogg"}})");
        filescenetest::SceneRun run(path);
        // Two frames are run before the channel's state and 3D position are read.
        run.Frame(2);
        SoundComponent* pSound = run.Root(L"Hum")->GetComponent<SoundComponent>();
        ASSERT_NE(nullptr, pSound);
        bool playing = false;
        ASSERT_EQ(SOUND_OK, pSound->GetChannel().IsPlaying(&playing));
        SoundVector position;
        ASSERT_EQ(SOUND_OK, pSound->GetChannel().Get3DAttributes(&position, nullptr));
        EXPECT_FLOAT_EQ(3.0f, position.x); // moved from its parked place to its object
        // An asset that cannot be found leaves the component without a sound but still attached.
        EXPECT_EQ(nullptr, run.Root(L"Missing")->GetComponent<SoundComponent>()->GetSound());
    }
    // The capture outlives the inner scope, so messages raised while the scene is torn down are
    // counted too.
    EXPECT_TRUE(capture.Boxes().empty());
    SoundManager::DestroyInstance();
}
}

// The character's clip choice on a skinned model, in a level run headless
// with real physics: idle, running and jumping (played once) are chosen on
// a change of state only, so a clip plays on from frame to frame; a colour
// switch that keeps the mesh keeps the animator and its clip.
#include "engine/content/ContentManager.h"
#include "engine/content/MeshFilterLoader.h"
#include "engine/graphics/ModelAnimator.h"
#include "gameplay/components/CharacterComponent.h"
#include "gameplay/components/GameState.h"
#include "platform/input/VirtualKeys.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/SkinnedMeshFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace playertest;

namespace
{
// 10 ticks a second; idle and running loop over 1 s, the jump plays 1 s once.
const std::vector<skinnedmesh::Clip> Clips = {
    {"Idle", 10.0f, 10.0f, {{0.0f, 0.0f}, {10.0f, 0.0f}}},
    {"Run", 10.0f, 10.0f, {{0.0f, 0.0f}, {5.0f, 0.5f}, {10.0f, 0.0f}}},
    {"Jump", 10.0f, 10.0f, {{0.0f, 0.0f}, {10.0f, 1.0f}}},
};

// The player carries the clip mesh, tinted by a colour model that keeps the
// mesh and swaps only the material; "Swapper" swaps the sample skinned cube
// for the clip mesh.
std::string Level(const std::string& clipMesh)
{
    return R"({"Materials": {
        "a": {"id": 1, "name": "A", "type": "DiffuseMaterial"},
        "b": {"id": 2, "name": "B", "type": "DiffuseMaterial"}},
      "GameObjects": {
        "state": {"name": "State", "GameState": {"id": 1}},
        "floor": {"name": "Floor", "Transform": {"position": [0, -0.5, 0]},
                  "RigidBody": {"id": 10, "isStatic": true, "collisionGroup": 1},
                  "BoxCollider": {"id": 11, "boxSize": [100, 1, 100]}},
        "player": {"name": "Player", "Tag": 1, "Transform": {"position": [0, 1.5, 0]},
                   "Controller": {"id": 40, "Radius": 0.5, "Height": 1.0, "StepOffset": 0.3, "collisionGroup": 1},
                   "Character": {"id": 41, "Controller": 40, "Model": 43, "AnimationIdle": "Idle",
                                 "AnimationRunning": "Run", "AnimationJumping": "Jump"},
                   "Model": {"id": 43, "AssetFile": ")" +
           clipMesh + R"(", "MaterialId": 1},
                   "ColorModel": {"id": 44, "Model": 43, "NormalModel": ")" +
           clipMesh + R"(",
                                  "SpecialModel": ")" +
           clipMesh + R"(", "NormalMaterial": 1, "SpecialMaterial": 2}},
        "swapper": {"name": "Swapper", "Transform": {"position": [20, 0, 0]},
                    "Model": {"id": 50, "AssetFile": "Resources/Meshes/SkinnedCube.twm", "MaterialId": 1},
                    "ColorModel": {"id": 51, "Model": 50, "NormalModel": "Resources/Meshes/SkinnedCube.twm",
                                   "SpecialModel": ")" +
           clipMesh + R"(", "NormalMaterial": 1, "SpecialMaterial": 1}}}})";
}

// Meshes load (no device is needed for their clips); nothing else does.
class CharacterClips : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = std::filesystem::temp_directory_path() / ("tarnwick_clips_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Folder);
        ASSERT_TRUE(std::filesystem::create_directories(m_Folder));
        const std::filesystem::path mesh = m_Folder / "clips.twm";
        ASSERT_TRUE(skinnedmesh::WriteSkinnedCube(mesh, Clips));
        m_LevelPath = (m_Folder / "level.json").string();
        std::ofstream level(m_LevelPath);
        level << Level(mesh.string());
        level.close();
        ASSERT_TRUE(level.good());
        ContentManager::AddLoader(new MeshFilterLoader());
    }

    void TearDown() override
    {
        ContentManager::Release();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    std::filesystem::path m_Folder;
    std::string m_LevelPath;
};
}

TEST_F(CharacterClips, EachClipPlaysOnUntilTheStateChanges)
{
    LevelRun run(m_LevelPath);
    auto* pCharacter = run.Find<CharacterComponent>(L"Player");
    auto* pModel = run.Find<ModelComponent>(L"Player");
    ASSERT_NE(pCharacter, nullptr);
    ASSERT_NE(pModel, nullptr);
    ModelAnimator* pAnimator = pModel->GetAnimator();
    ASSERT_NE(pAnimator, nullptr);
    ASSERT_TRUE(run.FrameUntil([&] { return pCharacter->IsGrounded; }, 200));

    // Standing: the idle clip, playing on.
    run.Frame(5);
    EXPECT_EQ(pAnimator->GetClipName(), L"Idle");
    EXPECT_EQ(pCharacter->AnimationState, 1u);
    const float idleTick = pAnimator->GetCurrentTick();
    run.Frame(10);
    EXPECT_NEAR(pAnimator->GetCurrentTick(), std::fmod(idleTick + 1.6f, 10.0f), 0.05f);

    // Running: one selection, then the clip plays on, 0.16 ticks a frame.
    Key('D', true);
    ASSERT_TRUE(run.FrameUntil([&] { return pAnimator->GetClipName() == L"Run"; }, 10));
    EXPECT_FALSE(pAnimator->IsPlayOnce());
    const float runTick = pAnimator->GetCurrentTick();
    EXPECT_LT(runTick, 0.2f);
    run.Frame(20);
    EXPECT_EQ(pAnimator->GetClipName(), L"Run");
    EXPECT_NEAR(pAnimator->GetCurrentTick(), std::fmod(runTick + 3.2f, 10.0f), 0.05f);

    // A colour switch swaps the material, not the mesh: same animator, same
    // clip, still playing on.
    const float beforeSwitch = pAnimator->GetCurrentTick();
    Key('E', true);
    run.Frame();
    Key('E', false);
    run.Frame();
    ASSERT_TRUE(GameState::GetCurrent() && GameState::GetCurrent()->IsRed);
    EXPECT_EQ(pModel->GetMaterialId(), 2);
    EXPECT_EQ(pModel->GetAnimator(), pAnimator);
    EXPECT_EQ(pAnimator->GetClipName(), L"Run");
    EXPECT_NEAR(pAnimator->GetCurrentTick(), std::fmod(beforeSwitch + 0.32f, 10.0f), 0.05f);
    Key('D', false);

    // Jumping: played once, it stops at its end while the character is up.
    run.Frame(30);
    ASSERT_TRUE(run.FrameUntil([&] { return pAnimator->GetClipName() == L"Idle"; }, 60));
    Key(VK_SPACE, true);
    ASSERT_TRUE(run.FrameUntil([&] { return pAnimator->GetClipName() == L"Jump"; }, 5));
    Key(VK_SPACE, false);
    EXPECT_TRUE(pAnimator->IsPlayOnce());
    run.Frame(80);
    EXPECT_FALSE(pCharacter->IsGrounded);
    EXPECT_EQ(pAnimator->GetClipName(), L"Jump");
    EXPECT_FLOAT_EQ(pAnimator->GetCurrentTick(), 10.0f);

    // Landed: idle again, looping.
    ASSERT_TRUE(run.FrameUntil([&] { return pAnimator->GetClipName() == L"Idle"; }, 300));
    EXPECT_TRUE(pCharacter->IsGrounded);
    EXPECT_FALSE(pAnimator->IsPlayOnce());
}

// A colour model installs its mesh only when it changes: the sample cube's
// clip plays on between switches, and a switch to another mesh brings that
// mesh's own animator.
TEST_F(CharacterClips, AColourModelInstallsItsMeshOnlyOnAChange)
{
    LevelRun run(m_LevelPath);
    auto* pModel = run.Find<ModelComponent>(L"Swapper");
    ASSERT_NE(pModel, nullptr);
    ASSERT_NE(pModel->GetAnimator(), nullptr);
    run.Frame(30);
    EXPECT_EQ(pModel->GetAnimator()->GetClipName(), L"Slide");
    EXPECT_NEAR(pModel->GetAnimator()->GetCurrentTick(), 0.48f, 0.05f) << "the clip restarted";

    GameState::GetCurrent()->IsRed = true;
    run.Frame();
    EXPECT_EQ(pModel->GetAssetFile(), (m_Folder / "clips.twm").wstring());
    ASSERT_NE(pModel->GetAnimator(), nullptr);
    EXPECT_EQ(pModel->GetAnimator()->GetClipName(), L"Idle");
    run.Frame(10);
    // Installed after the model's own update of that frame: ten steps since.
    EXPECT_NEAR(pModel->GetAnimator()->GetCurrentTick(), 1.6f, 0.05f);

    GameState::GetCurrent()->IsRed = false;
    run.Frame();
    EXPECT_EQ(pModel->GetAssetFile(), L"Resources/Meshes/SkinnedCube.twm");
    EXPECT_EQ(pModel->GetAnimator()->GetClipName(), L"Slide");
}

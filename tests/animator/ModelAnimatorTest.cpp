// The animator stepped by fixed elapsed times: looping, play-once, reverse,
// key search and blending, and selection by index and name.
#include "engine/content/ContentManager.h"
#include "engine/content/MeshFilter.h"
#include "engine/core/AppSettings.h"
#include "engine/graphics/ModelAnimator.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// DirectXMath stores the translation in the fourth row, which is why BoneX reads _41.
XMFLOAT4X4 Translation(float x, float y = 0.0f, float z = 0.0f)
{
    XMFLOAT4X4 m;
    XMStoreFloat4x4(&m, XMMatrixTranslation(x, y, z));
    return m;
}

// One bone whose key at tick k is a translation of 10 * k along x.
AnimationClip LinearClip(const wchar_t* name, float duration, std::initializer_list<float> ticks)
{
    AnimationClip clip;
    clip.Name = name;
    clip.Duration = duration;
    clip.TicksPerSecond = 1.0f;
    // Each key holds a single bone, so every clip built here animates exactly one bone.
    for (float tick : ticks)
        clip.Keys.push_back({tick, {Translation(10.0f * tick)}});
    return clip;
}

float BoneX(const ModelAnimator& animator, std::size_t bone = 0) { return animator.GetBoneTransforms().at(bone)._41; }

class Animator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Walk has a key at every tick, so a blended x equals 10 times the tick between keys.
        m_Mesh.m_AnimationClips.push_back(LinearClip(L"Walk", 10.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        m_Mesh.m_AnimationClips.push_back(LinearClip(L"Short", 10.0f, {0, 1, 2}));
        // The lowercase "walk" differs from "Walk" only by case, which lets the name test check
        // that matching is exact.
        m_Mesh.m_AnimationClips.push_back(LinearClip(L"walk", 4.0f, {0, 4}));
        m_Mesh.m_HasAnimations = true;
    }
    MeshFilter m_Mesh;
};
}

TEST_F(Animator, SelectingAClipShowsItsFirstKey)
{
    ModelAnimator animator(&m_Mesh);
    EXPECT_FALSE(animator.IsClipSet());
    animator.SetAnimation(0);
    EXPECT_TRUE(animator.IsClipSet());
    EXPECT_TRUE(animator.IsPlaying());
    EXPECT_EQ(animator.GetCurrentTick(), 0.0f);
    ASSERT_EQ(animator.GetBoneTransforms().size(), 1u);
    EXPECT_EQ(BoneX(animator), 0.0f);
}

TEST_F(Animator, LoopingWrapsPastTheDuration)
{
    ModelAnimator animator(&m_Mesh);
    animator.SetAnimation(0);
    animator.Advance(9.5f);
    EXPECT_FLOAT_EQ(animator.GetCurrentTick(), 9.5f);
    animator.Advance(1.0f);
    // 9.5 + 1 is 10.5, which wraps by the duration of 10 to 0.5.
    EXPECT_FLOAT_EQ(animator.GetCurrentTick(), 0.5f);
    // Key A is the first key at or after 0.5 (tick 1), blended half-way
    // towards the next one by the tick's fraction.
    EXPECT_NEAR(BoneX(animator), 15.0f, 1e-4f);
}

TEST_F(Animator, AStepLongerThanTheClipIsReducedModuloItsDuration)
{
    ModelAnimator animator(&m_Mesh);
    animator.SetAnimation(0);
    // 23 ticks reduce modulo 10 to 3; later, speed 2 for 4 seconds at 1 tick per second adds 8,
    // and 3 + 8 = 11 wraps to 1.
    animator.Advance(23.0f);
    EXPECT_NEAR(animator.GetCurrentTick(), 3.0f, 1e-5f);
    animator.SetAnimationSpeed(2.0f);
    animator.Advance(4.0f); // 8 ticks
    EXPECT_NEAR(animator.GetCurrentTick(), 1.0f, 1e-5f);
}

TEST_F(Animator, KeySearchUsesTheFirstKeyAtOrAfterTheTickAndItsFraction)
{
    ModelAnimator animator(&m_Mesh);
    animator.SetAnimation(1); // keys 0, 1, 2
    animator.Advance(0.25f);
    // A = key 1 (x 10), B = key 2 (x 20), t = 0.25.
    EXPECT_NEAR(BoneX(animator), 12.5f, 1e-4f);
    // Past the last key no key qualifies: no bones.
    animator.Advance(3.0f);
    // The tick is now 3.25, beyond Short's last key at 2.
    EXPECT_TRUE(animator.GetBoneTransforms().empty());
}

TEST_F(Animator, PlayOnceStopsAtTheEndAndSearchesTwoTicksBefore)
{
    ModelAnimator animator(&m_Mesh);
    animator.SetAnimation(0);
    animator.SetPlayOnce(true);
    animator.Advance(9.0f);
    // 9 + 3 = 12 would pass the end, so play-once holds the tick at the duration of 10.
    animator.Advance(3.0f);
    EXPECT_FLOAT_EQ(animator.GetCurrentTick(), 10.0f);
    // Searched at 8; the tick's fraction is 0: key 8's pose.
    EXPECT_NEAR(BoneX(animator), 80.0f, 1e-4f);
    animator.Advance(5.0f);
    EXPECT_FLOAT_EQ(animator.GetCurrentTick(), 10.0f);
}

TEST_F(Animator, ReversedPlaybackWrapsBelowZeroOrStopsThereOnce)
{
    ModelAnimator animator(&m_Mesh);
    animator.SetAnimation(0);
    animator.SetPlayReversed(true);
    animator.Advance(1.5f);
    // Reversed playback subtracts: 0 - 1.5 wraps to 8.5.
    EXPECT_FLOAT_EQ(animator.GetCurrentTick(), 8.5f);
    animator.SetPlayOnce(true);
    // 8.5 - 9 would reach -0.5, so play-once stops at 0.
    animator.Advance(9.0f);
    EXPECT_FLOAT_EQ(animator.GetCurrentTick(), 0.0f);
}

TEST_F(Animator, SelectionByNameIsExactAndRestarts)
{
    ModelAnimator animator(&m_Mesh);
    // This picks clip 2, not "Walk" at index 0, because the name must match exactly.
    animator.SetAnimation(std::wstring(L"walk"));
    EXPECT_EQ(animator.GetClipName(), L"walk");
    animator.SetAnimationSpeed(3.0f);
    animator.Advance(1.0f);
    animator.Pause();
    // Reselecting resets the tick to 0 and the speed to 1, even though speed 3 was set.
    animator.SetAnimation(std::wstring(L"walk"));
    EXPECT_EQ(animator.GetCurrentTick(), 0.0f);
    EXPECT_EQ(animator.GetAnimationSpeed(), 1.0f);
    EXPECT_FALSE(animator.IsPlaying()); // playing is left as it was
}

TEST_F(Animator, UnknownClipsWarnAndStopUntilPlay)
{
    LogCapture log;
    ModelAnimator animator(&m_Mesh);
    animator.SetAnimation(0);
    animator.Advance(2.0f);
    const float x = BoneX(animator);
    animator.SetAnimation(std::wstring(L"Run"));
    EXPECT_TRUE(log.Contains(L"ModelAnimator > clip couldn't be found with nameRun"));
    EXPECT_FALSE(animator.IsPlaying());
    animator.Advance(1.0f);
    // A stopped animator leaves the pose as it was, whatever time passes.
    EXPECT_EQ(BoneX(animator), x);
    // Both an index past the three clips and a negative index are rejected, and each clears the
    // selected clip.
    for (int index : {3, -1})
    {
        animator.SetAnimation(index);
        EXPECT_TRUE(log.Contains(L"ModelAnimator > clip number " + std::to_wstring(index) + L" wasn't in range"));
        EXPECT_FALSE(animator.IsClipSet());
    }
    // Selecting a valid clip again does not restart playback; only Play does.
    animator.SetAnimation(0);
    EXPECT_FALSE(animator.IsPlaying());
    animator.Play();
    animator.Advance(1.0f);
    EXPECT_FLOAT_EQ(animator.GetCurrentTick(), 1.0f);
}

TEST(AnimatorBlend, InterpolatesScaleRotationAndTranslation)
{
    XMFLOAT4X4 a, b;
    XMStoreFloat4x4(&a, XMMatrixTranslation(0, 0, 0));
    XMStoreFloat4x4(&b, XMMatrixMultiply(XMMatrixMultiply(XMMatrixScaling(3, 3, 3), XMMatrixRotationY(XM_PIDIV2)),
                                         XMMatrixTranslation(4, 0, 0)));
    // The test expects each part to be interpolated on its own: scale 1 to 3 gives 2, a rotation
    // of 0 to 90 degrees gives 45, and x 0 to 4 gives 2.
    const auto half = ModelAnimator::Blend({a}, {b}, 0.5f);
    XMFLOAT4X4 expected;
    XMStoreFloat4x4(&expected,
                    XMMatrixMultiply(XMMatrixMultiply(XMMatrixScaling(2, 2, 2), XMMatrixRotationY(XM_PIDIV4)),
                                     XMMatrixTranslation(2, 0, 0)));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR((&half[0]._11)[i], (&expected._11)[i], 1e-4f) << i;
    EXPECT_EQ(ModelAnimator::Blend({a}, {b}, 0.0f)[0]._41, 0.0f);
    EXPECT_EQ(ModelAnimator::Blend({a}, {b}, 1.0f)[0]._41, 4.0f);
}

TEST(AnimatorBlend, MalformedClipsNeitherReadPastTheirKeysNorTurnNaN)
{
    // A key with fewer bones than the one before keeps the earlier pose.
    const auto blended = ModelAnimator::Blend({Translation(1), Translation(2)}, {Translation(3)}, 0.5f);
    ASSERT_EQ(blended.size(), 2u);
    // Bone 0 blends x 1 and 3 to 2, while bone 1 has no counterpart and keeps x 2.
    EXPECT_NEAR(blended[0]._41, 2.0f, 1e-5f);
    EXPECT_EQ(blended[1]._41, 2.0f);

    MeshFilter mesh;
    AnimationClip empty;
    empty.Name = L"Empty";
    // A clip with duration 0 and no keys must give no bones and a tick that stays a number after
    // advancing.
    empty.Duration = 0.0f;
    empty.TicksPerSecond = 30.0f;
    mesh.m_AnimationClips.push_back(empty);
    ModelAnimator animator(&mesh);
    animator.SetAnimation(0);
    EXPECT_TRUE(animator.GetBoneTransforms().empty());
    animator.Advance(0.5f);
    EXPECT_FALSE(std::isnan(animator.GetCurrentTick()));
    EXPECT_TRUE(animator.GetBoneTransforms().empty());
}

// The sample skinned mesh: its clips come through the reader, and a model
// made with it animates over frames.
TEST(AnimatedModel, AModelOfASkinnedMeshPlaysItsFirstClip)
{
    // Content is initialised without a device here and released at the end of the test.
    ContentManager::Initialize(nullptr);
    SceneContext context;
    GameObject object;
    auto* pModel = new ModelComponent(L"Resources/Meshes/SkinnedCube.twm", false);
    object.AddComponent(pModel);
    object.RootInitialize(context);
    ASSERT_NE(pModel->GetMeshFilter(), nullptr);
    EXPECT_EQ(pModel->GetMeshFilter()->GetAnimationClips().size(), 2u);
    ModelAnimator* pAnimator = pModel->GetAnimator();
    ASSERT_NE(pAnimator, nullptr);
    // The test expects the model to start on the mesh's first clip.
    EXPECT_EQ(pAnimator->GetClipName(), L"Slide");
    ASSERT_EQ(pAnimator->GetBoneTransforms().size(), 2u);
    pAnimator->Advance(1.0f);
    // After one second, bone 1 has moved half a unit along x.
    EXPECT_NEAR(pAnimator->GetBoneTransforms()[1]._41, 0.5f, 1e-5f);
    pAnimator->SetAnimation(std::wstring(L"Still"));
    // Switching clips shows the new clip's first key right away, without an Advance.
    EXPECT_EQ(pAnimator->GetBoneTransforms()[1]._41, 0.0f);
    // A mesh without clips takes the animator away.
    pModel->SetMesh(context, L"Resources/Meshes/Cube.twm");
    EXPECT_EQ(pModel->GetAnimator(), nullptr);
    ContentManager::Release();
}

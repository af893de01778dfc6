/*
 * Checks the transform component inside a running test scene: local moves, turns and scales set
 * change flags, a scene update builds world matrices down the parent chain, and the values derived
 * from them are compared with hand-worked results. The fixture installs physics hooks that record
 * every sync call, with its owner, into a shared log, and that answer the static-body query from a
 * global flag. Tests read the newest record for an object through LastTerms. Hooks are cleared and
 * scenes released after each test, so nothing recorded or flagged carries into the next one.
 */
#include "SceneTestSupport.h"
#include "engine/scene/TransformComponent.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace scenetest;

namespace
{
// Absolute tolerance for derived floats; plain translations are compared exactly with EXPECT_EQ
// instead.
constexpr float Tolerance = 1e-5f;
// Sine and cosine of 45 degrees, about 0.7071, so the quaternion (0, S45, 0, S45) is a 90 degree
// turn about y.
const float S45 = std::sqrt(0.5f);

// Each axis is checked on its own, so a failure names the axis that is off.
void ExpectFloat3(const XMFLOAT3& actual, float x, float y, float z)
{
    EXPECT_NEAR(actual.x, x, Tolerance);
    EXPECT_NEAR(actual.y, y, Tolerance);
    EXPECT_NEAR(actual.z, z, Tolerance);
}

void ExpectFloat4(const XMFLOAT4& actual, float x, float y, float z, float w)
{
    EXPECT_NEAR(actual.x, x, Tolerance);
    EXPECT_NEAR(actual.y, y, Tolerance);
    EXPECT_NEAR(actual.z, z, Tolerance);
    EXPECT_NEAR(actual.w, w, Tolerance);
}

// What the transforms handed to the physics hook, per owner.
std::vector<std::pair<const GameObject*, TransformSyncTerms>>& SyncLog()
{
    // A function-local static that the captureless hook lambdas can reach; it outlives each test,
    // which is why SetUp clears it.
    static std::vector<std::pair<const GameObject*, TransformSyncTerms>> log;
    return log;
}
// Read by the HasStaticBody hook when it is called, so a test must set it before the object is
// initialised; SetUp resets it to false.
bool g_StaticBody = false;

class Transforms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pScene = MakeRunningScene();
        SyncLog().clear();
        g_StaticBody = false;
        TransformPhysicsHooks hooks;
        hooks.HasStaticBody = [](const GameObject&) { return g_StaticBody; };
        // Appends the owner's pointer and a copy of the terms in call order, which is what lets
        // LastTerms find the newest entry.
        hooks.Synchronize = [](TransformComponent& transform, const TransformSyncTerms& terms)
        { SyncLog().emplace_back(transform.GetGameObject(), terms); };
        TransformComponent::SetPhysicsHooks(hooks);
    }
    void TearDown() override
    {
        // Empty hooks, so that later tests and scene release neither write to the log nor read the
        // flag.
        TransformComponent::SetPhysicsHooks({});
        ReleaseScenes();
    }

    // Walks the log from the end, so the result is the object's most recent sync, or nullptr if it
    // never synced. The pointer is into the vector, so use it before the next update appends and
    // may reallocate.
    const TransformSyncTerms* LastTerms(const GameObject* pObject) const
    {
        for (auto it = SyncLog().rbegin(); it != SyncLog().rend(); ++it)
            if (it->first == pObject)
                return &it->second;
        return nullptr;
    }

    TestScene* m_pScene = nullptr;
};
}

TEST_F(Transforms, RootTranslation)
{
    auto* pObject = new GameObject();
    m_pScene->AddChild(pObject);
    EXPECT_EQ(pObject->GetTransform()->GetWorld()._44, 0.0f); // all zero before the first update
    pObject->GetTransform()->Translate(1, 2, 3);
    // Translate raises only the position flag; the rotation and scale flags stay clear.
    EXPECT_EQ(pObject->GetTransform()->GetChangeFlags(), TransformComponent::PositionChanged);
    m_pScene->RootUpdate();
    const TransformComponent& transform = *pObject->GetTransform();
    ExpectFloat3(transform.GetWorldPosition(), 1, 2, 3);
    const XMFLOAT4X4& world = transform.GetWorld();
    // A pure translation puts the offset unchanged into the fourth row, so exact comparisons hold.
    EXPECT_EQ(world._41, 1.0f);
    EXPECT_EQ(world._42, 2.0f);
    EXPECT_EQ(world._43, 3.0f);
    EXPECT_EQ(world._44, 1.0f);
    // No body or controller took the change: the flags stay.
    EXPECT_EQ(transform.GetChangeFlags(), TransformComponent::PositionChanged);
}

TEST_F(Transforms, ParentChildChainMatchesHandWorkedMatrices)
{
    // Parent: scale (2,1,1), 90 degrees about y, at (10,0,0).
    // Child: at (1,0,0) with scale (1,3,1).
    auto* pParent = new GameObject();
    auto* pChild = new GameObject();
    pParent->AddChild(pChild);
    pParent->GetTransform()->Scale(2, 1, 1);
    pParent->GetTransform()->Rotate(0, 90, 0);
    pParent->GetTransform()->Translate(10, 0, 0);
    pChild->GetTransform()->Translate(1, 0, 0);
    pChild->GetTransform()->Scale(1, 3, 1);
    m_pScene->AddChild(pParent);
    // One update computes the parent first, then the child, whose world is its own S T times the
    // parent's world.
    m_pScene->RootUpdate();

    // Parent world = S R T: rows (0,0,-2,0), (0,1,0,0), (1,0,0,0), (10,0,0,1).
    const float parentWorld[16] = {0, 0, -2, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 0, 0, 1};
    // Child world = S(1,3,1) T(1,0,0) x parent world:
    // rows (0,0,-2,0), (0,3,0,0), (1,0,0,0), (10,0,-2,1).
    const float childWorld[16] = {0, 0, -2, 0, 0, 3, 0, 0, 1, 0, 0, 0, 10, 0, -2, 1};
    for (int i = 0; i < 16; ++i)
    {
        // Row-major walk: index i is row i / 4, column i % 4; for example, i = 13 is m[3][1].
        EXPECT_NEAR(pParent->GetTransform()->GetWorld().m[i / 4][i % 4], parentWorld[i], Tolerance) << i;
        EXPECT_NEAR(pChild->GetTransform()->GetWorld().m[i / 4][i % 4], childWorld[i], Tolerance) << i;
    }
    const TransformComponent& child = *pChild->GetTransform();
    // The position is the child's fourth world row, (10, 0, -2).
    ExpectFloat3(child.GetWorldPosition(), 10, 0, -2);
    // World scale is the length of each world row: 2, 3 and 1. The parent's x scale of 2 reaches
    // the child, even though the child's own scale is (1, 3, 1).
    ExpectFloat3(child.GetWorldScale(), 2, 3, 1);
    ExpectFloat4(child.GetWorldRotation(), 0, S45, 0, S45);
    // The expected directions are the third, first and second world rows normalised: (1,0,0),
    // (0,0,-1) and (0,1,0). The 90 degree turn swaps x and z.
    ExpectFloat3(child.GetForward(), 1, 0, 0);
    ExpectFloat3(child.GetRight(), 0, 0, -1);
    ExpectFloat3(child.GetUp(), 0, 1, 0);
}

TEST_F(Transforms, PhysicsTermsOfAChildAreUnrotated)
{
    auto* pParent = new GameObject();
    auto* pChild = new GameObject();
    pParent->AddChild(pChild);
    pParent->GetTransform()->Translate(10, 0, 0);
    // Rotate is called after Translate here, and the parent still turns the child's offset, giving
    // (10, 0, -1) below.
    pParent->GetTransform()->Rotate(0, 90, 0);
    pChild->GetTransform()->Translate(1, 0, 0);
    m_pScene->AddChild(pParent);
    m_pScene->RootUpdate();

    // The world matrix turns the child's offset: (1,0,0) -> (0,0,-1).
    ExpectFloat3(pChild->GetTransform()->GetWorldPosition(), 10, 0, -1);
    // The pose offered to physics adds it unturned.
    const TransformSyncTerms* pTerms = LastTerms(pChild);
    ASSERT_NE(pTerms, nullptr);
    EXPECT_TRUE(pTerms->Synchronize);
    EXPECT_TRUE(pTerms->HasParent);
    // 11 is the parent's 10 plus the child's local 1 on x, with no turn applied.
    ExpectFloat3(pTerms->WorldPosition, 11, 0, 0);
    ExpectFloat3(pTerms->ParentPosition, 10, 0, 0);
    ExpectFloat4(pTerms->WorldRotation, 0, S45, 0, S45);
    // The rotation cache starts all zero, so the first look counts as a turn.
    EXPECT_TRUE(pTerms->ParentTurned);
    EXPECT_TRUE(pTerms->ParentMoved);
    m_pScene->RootUpdate();
    // Nothing changed since the previous update, so neither flag is raised.
    EXPECT_FALSE(LastTerms(pChild)->ParentTurned);
    EXPECT_FALSE(LastTerms(pChild)->ParentMoved);
    // Position 12 replaces 10 and the rotation is untouched, so only ParentMoved is raised.
    pParent->GetTransform()->Translate(12, 0, 0);
    m_pScene->RootUpdate();
    EXPECT_TRUE(LastTerms(pChild)->ParentMoved);
    EXPECT_FALSE(LastTerms(pChild)->ParentTurned);
}

TEST_F(Transforms, RotateInDegreesPitchesForward)
{
    auto* pObject = new GameObject();
    m_pScene->AddChild(pObject);
    // A 30 degree turn about x raises only the rotation flag.
    pObject->GetTransform()->Rotate(30, 0, 0);
    EXPECT_EQ(pObject->GetTransform()->GetChangeFlags(), TransformComponent::RotationChanged);
    m_pScene->RootUpdate();
    // With cos 30 = 0.8660254 and sin 30 = 0.5, forward tips down by 0.5 in y while up leans
    // toward +z.
    ExpectFloat3(pObject->GetTransform()->GetForward(), 0, -0.5f, 0.8660254f);
    ExpectFloat3(pObject->GetTransform()->GetUp(), 0, 0.8660254f, 0.5f);
}

TEST_F(Transforms, StaticBodyRefusesMovesOnceInitialised)
{
    LogCapture capture;
    // Set before the object exists, so the hook answers true from its first query.
    g_StaticBody = true;
    auto* pObject = new GameObject();
    // Before AddChild the object is not initialised, so this move is accepted; it fixes the
    // position the later checks expect.
    pObject->GetTransform()->Translate(1, 1, 1); // before initialisation: accepted
    m_pScene->AddChild(pObject);
    pObject->GetTransform()->Translate(5, 5, 5);
    pObject->GetTransform()->Rotate(0, 45, 0);
    pObject->GetTransform()->Scale(2, 2, 2);
    // All three later calls were refused: the position stays (1,1,1), the rotation stays the
    // identity quaternion and the scale stays 1.
    ExpectFloat3(pObject->GetTransform()->GetPosition(), 1, 1, 1);
    ExpectFloat4(pObject->GetTransform()->GetRotation(), 0, 0, 0, 1);
    ExpectFloat3(pObject->GetTransform()->GetScale(), 1, 1, 1);
    EXPECT_TRUE(
        capture.Contains(L"[TransformComponent] Constraint Broken: GameObject with a static rigid body cannot move!"));
}

TEST_F(Transforms, CollapsedWorldKeepsTheLastPose)
{
    auto* pObject = new GameObject();
    m_pScene->AddChild(pObject);
    pObject->GetTransform()->Translate(4, 5, 6);
    pObject->GetTransform()->Rotate(0, 90, 0);
    m_pScene->RootUpdate();
    // A zero scale collapses the world matrix, so it can no longer be split back into position,
    // rotation and scale.
    pObject->GetTransform()->Scale(0, 0, 0);
    pObject->GetTransform()->Translate(7, 7, 7);
    m_pScene->RootUpdate();
    // The derived values keep the last good pose. The position is (4,5,6), the scale is 1 and
    // forward is (1,0,0) from the 90 degree turn. The later (7,7,7) does not reach them.
    ExpectFloat3(pObject->GetTransform()->GetWorldPosition(), 4, 5, 6);
    ExpectFloat3(pObject->GetTransform()->GetWorldScale(), 1, 1, 1);
    ExpectFloat3(pObject->GetTransform()->GetForward(), 1, 0, 0);
    EXPECT_EQ(pObject->GetTransform()->GetWorld()._41, 7.0f); // the matrix itself is stored
}

TEST_F(Transforms, UninitialisedTransformIsNotSynchronised)
{
    // An object on the stack, outside any scene and never initialised.
    GameObject loose;
    // Called directly with true; the hook still runs, but its terms say not to synchronise.
    loose.GetTransform()->UpdateTransforms(true);
    ASSERT_NE(LastTerms(&loose), nullptr);
    EXPECT_FALSE(LastTerms(&loose)->Synchronize);
}

// World values are kept while nothing they come from changes, and worked out
// again when the object's own values, its parent's world, or its parent
// (moved under another one) change.
TEST_F(Transforms, KeptWorldFollowsEveryChangeItComesFrom)
{
    auto* pParent = new GameObject();
    auto* pChild = new GameObject();
    auto* pOther = new GameObject();
    pParent->AddChild(pChild);
    pParent->GetTransform()->Translate(10, 0, 0);
    pChild->GetTransform()->Translate(1, 0, 0);
    pOther->GetTransform()->Translate(0, 5, 0);
    m_pScene->AddChild(pParent);
    m_pScene->AddChild(pOther);
    m_pScene->RootUpdate();
    // A second update with no change must leave the kept values as they were.
    m_pScene->RootUpdate(); // nothing changed: the same values
    ExpectFloat3(pChild->GetTransform()->GetWorldPosition(), 11, 0, 0);

    // Translate sets the position rather than adding to it, so the child goes to 20 + 1 = 21, not
    // 31.
    pParent->GetTransform()->Translate(20, 0, 0);
    m_pScene->RootUpdate();
    ExpectFloat3(pChild->GetTransform()->GetWorldPosition(), 21, 0, 0);

    // A change to the child's own scale and rotation alone must refresh its kept world values.
    pChild->GetTransform()->Scale(2, 2, 2);
    pChild->GetTransform()->Rotate(0, 90, 0);
    m_pScene->RootUpdate();
    ExpectFloat3(pChild->GetTransform()->GetWorldScale(), 2, 2, 2);
    ExpectFloat3(pChild->GetTransform()->GetForward(), 1, 0, 0);

    // After the move under pOther at (0,5,0), the child's local (1,0,0) gives a world position of
    // (1,5,0). The child's own turn does not move its position.
    pChild->Detach();
    pOther->AddChild(pChild);
    m_pScene->RootUpdate();
    ExpectFloat3(pChild->GetTransform()->GetWorldPosition(), 1, 5, 0);
}

/*
 * Tests for SceneManager: adding and initialising scenes, which scene is active and which is
 * pending, switching through SwitchPendingScene, wrapping Next and Previous, Release deleting the
 * scenes, and how window focus holds and releases the active scene's game timer. The fixture
 * resets input device state and takes the singleton. Scenes are added through Add, and the manager
 * owns them. TearDown releases everything.
 */
#include "SceneTestSupport.h"
#include "engine/core/GameTimer.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/FreeCamera.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace
{
class Scenes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InputManager::ResetDeviceState();
        m_pManager = SceneManager::GetInstance();
    }
    void TearDown() override { ReleaseScenes(); }

    TestScene* Add(const wchar_t* name)
    {
        auto* pScene = new TestScene(name);
        m_pManager->AddGameScene(pScene);
        return pScene;
    }

    SceneManager* m_pManager = nullptr;
    // Built with the fixture before SetUp runs and kept for the fixture's lifetime, so every scene
    // a test creates takes its timer from the hand-stepped Now at 1000 ticks per second.
    const GameScene::TimerSourceOverride m_Timer{&Now, 1000};
};
}

TEST_F(Scenes, InitialisationAndTheFirstActiveScene)
{
    TestScene* pA = Add(L"A");
    // Adding the same scene twice keeps one entry.
    m_pManager->AddGameScene(pA);
    EXPECT_EQ(m_pManager->GetScenes().size(), 1u);
    EXPECT_FALSE(pA->IsInitialized());
    // The first scene added becomes active even before Initialize.
    EXPECT_EQ(m_pManager->GetActiveScene(), pA);
    m_pManager->Initialize(nullptr, nullptr, nullptr);
    EXPECT_TRUE(pA->IsInitialized());
    TestScene* pB = Add(L"B");
    // A scene added after Initialize is initialised at once and does not take over the active
    // slot.
    EXPECT_TRUE(pB->IsInitialized());
    EXPECT_EQ(m_pManager->GetActiveScene(), pA);
    // Active without a switch: not activated, timer still stopped.
    EXPECT_EQ(pA->activated, 0);
    EXPECT_TRUE(pA->GetSceneContext().pGameTime->IsStopped());
    // The window's activity holds the timer and lets it go, and never
    // starts one that stands stopped.
    GameTimer* pTimer = pA->GetSceneContext().pGameTime;
    m_pManager->WindowActivityChanged(false);
    m_pManager->WindowActivityChanged(true);
    // The timer was stopped before the window went away, so the window coming back does not start
    // it.
    EXPECT_TRUE(pTimer->IsStopped());
    pTimer->Start();
    m_pManager->WindowActivityChanged(false);
    EXPECT_TRUE(pTimer->IsStopped());
    m_pManager->WindowActivityChanged(false);
    EXPECT_TRUE(pTimer->IsStopped());
    m_pManager->WindowActivityChanged(true);
    // A timer stopped by losing focus, even twice, runs again when the window comes back.
    EXPECT_TRUE(pTimer->IsRunning());
}

// A game paused before or while the window was away (the pause menu that a
// lost focus opens) stays paused when the window comes back; a scene
// switched to while the window is away waits for it.
TEST_F(Scenes, TheWindowComingBackNeverEndsAPause)
{
    TestScene* pA = Add(L"A");
    TestScene* pB = Add(L"B");
    m_pManager->Initialize(nullptr, nullptr, nullptr);
    m_pManager->SetActiveGameScene(L"A");
    m_pManager->SwitchPendingScene();
    GameTimer* pTimer = pA->GetSceneContext().pGameTime;
    struct Case
    {
        const char* what;
        bool pauseBefore, pauseWhileAway;
        bool runningAfter;
    };
    const Case cases[] = {
        {"never paused", false, false, true},
        {"paused before", true, false, false},
        {"paused while away", false, true, false},
    };
    for (const Case& c : cases)
    {
        pTimer->Start();
        if (c.pauseBefore)
            pTimer->Stop();
        m_pManager->WindowActivityChanged(false);
        EXPECT_TRUE(pTimer->IsStopped()) << c.what;
        if (c.pauseWhileAway)
            pTimer->Stop();
        m_pManager->WindowActivityChanged(true);
        EXPECT_EQ(pTimer->IsRunning(), c.runningAfter) << c.what;
    }

    pTimer->Start();
    m_pManager->WindowActivityChanged(false);
    m_pManager->SetActiveGameScene(L"B");
    m_pManager->SwitchPendingScene();
    GameTimer* pNext = pB->GetSceneContext().pGameTime;
    EXPECT_TRUE(pNext->IsStopped()) << "the window is still away";
    m_pManager->WindowActivityChanged(true);
    EXPECT_TRUE(pNext->IsRunning());
    // The switch left A stopped while the window was away.
    EXPECT_TRUE(pTimer->IsStopped()) << "the scene left behind stays stopped";
    // A is no longer held either, so a later focus change will not restart the scene left behind.
    EXPECT_FALSE(pTimer->IsHeld());
}

TEST_F(Scenes, NextAndPreviousWrap)
{
    TestScene* pA = Add(L"A");
    TestScene* pB = Add(L"B");
    TestScene* pC = Add(L"C");
    m_pManager->Initialize(nullptr, nullptr, nullptr);
    struct Case
    {
        GameScene* active;
        bool next;
        GameScene* expected;
    };
    // From B, next gives C and previous gives A. Previous from A wraps to C, and next from C wraps
    // to A.
    const std::vector<Case> cases = {{pB, true, pC}, {pB, false, pA}, {pA, false, pC}, {pC, true, pA}};
    for (const Case& c : cases)
    {
        m_pManager->SetActiveGameScene(c.active->GetName());
        m_pManager->SwitchPendingScene();
        ASSERT_EQ(m_pManager->GetActiveScene(), c.active);
        c.next ? m_pManager->NextScene() : m_pManager->PreviousScene();
        EXPECT_EQ(m_pManager->GetPendingScene(), c.expected);
    }
    m_pManager->SetActiveGameScene(L"a");         // names match exactly
    EXPECT_EQ(m_pManager->GetPendingScene(), pA); // unchanged from the last case
}

TEST_F(Scenes, SwitchStopsTheOldTimerAndNamingTheActiveSceneReruns)
{
    TestScene* pA = Add(L"A");
    TestScene* pB = Add(L"B");
    m_pManager->Initialize(nullptr, nullptr, nullptr);
    m_pManager->SetActiveGameScene(L"B");
    m_pManager->SwitchPendingScene();
    // A switch deactivates the old scene once, activates the new one, stops the old timer, starts
    // the new one and clears the pending scene.
    EXPECT_EQ(pA->deactivated, 1);
    EXPECT_EQ(pB->activated, 1);
    EXPECT_TRUE(pA->GetSceneContext().pGameTime->IsStopped());
    EXPECT_TRUE(pB->GetSceneContext().pGameTime->IsRunning());
    EXPECT_EQ(m_pManager->GetPendingScene(), nullptr);

    m_pManager->SetActiveGameScene(L"B");
    m_pManager->SwitchPendingScene();
    // Naming the scene that is already active runs activation again without a deactivation.
    EXPECT_EQ(pB->deactivated, 1);
    EXPECT_EQ(pB->activated, 2);
    EXPECT_TRUE(pB->GetSceneContext().pGameTime->IsRunning());
    m_pManager->SwitchPendingScene(); // nothing pending
    EXPECT_EQ(pB->activated, 2);
}

TEST_F(Scenes, ReleaseDeletesEveryScene)
{
    // The counter is a static shared by every test, so it is reset first.
    TestScene::Destroyed() = 0;
    Add(L"A");
    Add(L"B");
    SceneManager::Release();
    EXPECT_EQ(TestScene::Destroyed(), 2);
}

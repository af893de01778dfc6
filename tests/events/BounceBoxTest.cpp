/*
 * Tests the bounce box two ways: LoneBox drives a BoxJumpComponent directly, with hand-made
 * contacts and a clock stepped by hand, and LevelRun plays a whole level frame by frame. The lone
 * tests cover which contacts bounce, the glow and the impulse, and the link to the model's
 * material parameter. The level test covers bounces being used up, the points they fire and the
 * removal of the spent box. g_Clock is shared by every LoneBox and only moves forward.
 */
#include "engine/core/GameTimer.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/SceneContext.h"
#include "gameplay/components/BoxJumpComponent.h"
#include "gameplay/components/CharacterComponent.h"
#include "gameplay/components/ColorChangeComponent.h"
#include "gameplay/components/GameState.h"
#include "platform/physics/PhysTypes.h"
#include "tests/events/LevelRun.h"

#include <gtest/gtest.h>
#include <memory>

using namespace eventstest;

namespace
{
// Microseconds. The timer at 216 reads this with 1000000 ticks per second. It is never set back,
// so each LoneBox starts from whatever value earlier ones left, which its constructor's Reset and
// Start take as the start.
std::int64_t g_Clock = 0;
std::int64_t Clock() { return g_Clock; }

// A box and a character outside any scene, on a clock stepped by hand.
struct LoneBox
{
    LoneBox()
    {
        timer.Reset();
        timer.Start();
        context.pGameTime = &timer;
        // The box looks for this character on the other object: a contact with an object that has
        // none never bounces (see 241).
        player.AddComponent(pCharacter);
    }
    void Step(double seconds)
    {
        // Step(0.075) adds 75000 ticks, 75 ms. The timer is updated before the box, so the box
        // sees the new scene time.
        g_Clock += static_cast<std::int64_t>(seconds * 1000000.0);
        timer.Update();
        box.Update(context);
    }
    // A bounce is detected only as a change in NumBoxJumps. pOther null means the player.
    bool Touch(float normalY, unsigned int count = 1, GameObject* pOther = nullptr)
    {
        PhysContactPairPoint point;
        point.normal = PhysVec3{0.0f, normalY, 0.0f};
        const int before = box.NumBoxJumps;
        box.OnCollisionEnter(pOther ? pOther : &player, &point, count);
        return box.NumBoxJumps != before;
    }

    GameTimer timer{&Clock, 1000000};
    SceneContext context;
    BoxJumpComponent box;
    GameObject player;
    CharacterComponent* pCharacter = new CharacterComponent();
};
}

TEST(BounceBox, OnlyNearVerticalContactsOfACharacterBounce)
{
    struct Case
    {
        float normalY;
        unsigned int count;
        bool bounces;
    };
    // 0.98 bounces and 0.97 does not, so the cut lies between them. The sign of the normal does
    // not matter. A count of 0 never bounces.
    const Case cases[] = {{1.0f, 1, true},   {-1.0f, 1, true}, {0.98f, 1, true},
                          {0.97f, 1, false}, {0.0f, 1, false}, {1.0f, 0, false}};
    for (const Case& c : cases)
    {
        // A new box for each case, because a bounce blocks further bounces until its glow ends.
        LoneBox lone;
        EXPECT_EQ(lone.Touch(c.normalY, c.count), c.bounces) << c.normalY << " count " << c.count;
    }
    LoneBox lone;
    GameObject rock;
    EXPECT_FALSE(lone.Touch(1.0f, 1, &rock)) << "no character, no bounce";
    PhysContactPairPoint side;
    side.normal = PhysVec3{1.0f, 0.0f, 0.0f};
    // A side contact from a character spends no bounce: the box still holds its starting 5.
    lone.box.OnCollisionEnter(&lone.player, &side, 1);
    EXPECT_EQ(lone.box.NumBoxJumps, 5);
}

// A bounce adds to the character's pending impulse, glows up to MaxIntensity
// halfway and back, and blocks further bounces until the glow is over, also
// while the timer stands still.
TEST(BounceBox, GlowsForAnimationTimeAndAddsTheImpulse)
{
    LoneBox lone;
    lone.pCharacter->PendingImpulse = 2.0f;
    ASSERT_TRUE(lone.Touch(1.0f));
    // 2 becomes 12, so one bounce adds 10.
    EXPECT_FLOAT_EQ(lone.pCharacter->PendingImpulse, 12.0f) << "added, never assigned";
    EXPECT_EQ(lone.box.NumBoxJumps, 4);
    lone.Step(0.075);
    EXPECT_NEAR(lone.box.GetIntensity(), 0.5f, 1e-4f);
    EXPECT_FALSE(lone.Touch(1.0f)) << "within the glow";
    lone.timer.Stop();
    // The clock moves 1 s but the stopped timer does not, and the glow does not move on.
    lone.Step(1.0);
    EXPECT_FALSE(lone.Touch(1.0f)) << "the glow waits for scene time";
    lone.timer.Start();
    // 0.075 + 0.076 s of running scene time; the 1 s while stopped does not count.
    lone.Step(0.076);
    EXPECT_NEAR(lone.box.GetIntensity(), 0.0f, 1e-4f);
    EXPECT_TRUE(lone.Touch(1.0f));
}

TEST(BounceBox, NonPositiveAnimationTimeEndsTheGlowAtOnce)
{
    LoneBox lone;
    lone.box.AnimationTime = 0.0f;
    ASSERT_TRUE(lone.Touch(1.0f));
    lone.timer.Stop();
    // No time passes, yet with AnimationTime 0 the phase is already 1 after this update.
    lone.Step(0.0);
    EXPECT_FLOAT_EQ(lone.box.GetPhase(), 1.0f);
    EXPECT_NEAR(lone.box.GetIntensity(), 0.0f, 1e-4f);
    EXPECT_TRUE(lone.Touch(1.0f));
}

TEST(BounceBox, TheModelParameterNamesTheBoxWhileItLives)
{
    ModelComponent model;
    auto pBox = std::make_unique<BoxJumpComponent>();
    pBox->Model.Set(&model);
    SceneContext context;
    // PostInitialize registers the box as the model's material parameter, and
    // FromMaterialParameter maps that back to the box.
    pBox->PostInitialize(context);
    EXPECT_EQ(BoxJumpComponent::FromMaterialParameter(model.GetMaterialParameter()), pBox.get());
    ColorChangeComponent tint;
    EXPECT_EQ(BoxJumpComponent::FromMaterialParameter(&tint), nullptr) << "a colour changer is no box";
    // Destroying the box clears the parameter it set.
    pBox.reset();
    EXPECT_EQ(model.GetMaterialParameter(), nullptr);

    auto pOther = std::make_unique<BoxJumpComponent>();
    pOther->Model.Set(&model);
    // Another component now owns the parameter, so the box's destructor must leave it as it is.
    model.SetMaterialParameter(&tint);
    const BaseComponent* pStale = pOther.get();
    pOther.reset();
    EXPECT_EQ(model.GetMaterialParameter(), &tint) << "a parameter set by another is left alone";
    EXPECT_EQ(BoxJumpComponent::FromMaterialParameter(pStale), nullptr) << "a destroyed box is never read";
}

// The player drops onto a box of two bounces: each landing launches it and
// fires the event; after the second the box goes once its glow has ended.
TEST(BounceBox, LaunchesAFallingCharacterUntilItsBouncesAreUsedUp)
{
    LevelRun run("tests/data/events/bounce.json");
    run.Frame(2);
    EXPECT_EQ(run.Find(L"Spent"), nullptr) << "a box read with no bounces left goes in its first update";
    auto* pBox = run.Get<BoxJumpComponent>(L"Box");
    auto* pCharacter = run.Get<CharacterComponent>(L"Player");
    ASSERT_NE(pBox, nullptr);
    ASSERT_NE(pCharacter, nullptr);
    GameState* pState = GameState::GetCurrent();

    int frames = 0;
    // Waits for the first landing. The 300-frame cap turns a missed landing into a failed ASSERT
    // instead of a hang.
    while (pBox->NumBoxJumps == 2 && ++frames < 300)
        run.Frame();
    ASSERT_EQ(pBox->NumBoxJumps, 1);
    // The event fired by the bounce shows as one point.
    EXPECT_EQ(pState->Points, 1u);
    run.Frame();
    // Read a frame later: the impulse is only pending until the character's next update.
    EXPECT_GT(pCharacter->VerticalVelocity, 5.0f) << "launched at the next update";

    frames = 0;
    // The box goes only after its glow ends; 600 frames at most.
    while (run.Find(L"Box") && ++frames < 600)
        run.Frame();
    EXPECT_EQ(run.Find(L"Box"), nullptr);
    EXPECT_EQ(pState->Points, 2u);
    // The character falls through to the floor.
    run.Frame(400);
    EXPECT_LT(run.Find(L"Player")->GetTransform()->GetWorldPosition().y, 1.5f);
}

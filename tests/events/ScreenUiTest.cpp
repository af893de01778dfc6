/*
 * Tests the button's point-in-quad test, then drives a level run with the cursor and left button
 * written straight into the input layer. The quad test is checked on a 100 by 50 box and on the
 * same box turned 45 degrees. A sprite with no size must stay in its normal colours and never add
 * a point. The counters check the text shown for lives and points at the edges of their range.
 */
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "gameplay/components/ButtonComponent.h"
#include "gameplay/components/GameState.h"
#include "platform/input/VirtualKeys.h"
#include "tests/events/LevelRun.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace eventstest;

namespace
{
// Exact comparison, so any tint from hovering or pressing would fail the check.
bool Same(const XMFLOAT4& a, const XMFLOAT4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}

TEST(Button, QuadTestCountsEdgesAndCornersAndFollowsRotation)
{
    // 100 x 50 at (10, 20).
    const XMFLOAT2 box[4] = {{10, 20}, {10, 70}, {110, 70}, {110, 20}};
    struct Case
    {
        XMFLOAT2 point;
        bool inside;
    };
    // Corners and edges count as inside, as does 70.004, just past the top edge; 71 is out.
    const Case cases[] = {{{60, 45}, true},  {{10, 20}, true},       {{110, 70}, true},
                          {{60, 20}, true},  {{10.0f, 70.0f}, true}, {{60, 70.004f}, true},
                          {{60, 71}, false}, {{9, 45}, false},       {{200, 200}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ButtonComponent::IsInside(box, c.point), c.inside) << c.point.x << ", " << c.point.y;

    // The same box turned 45 degrees about its centre (60, 45).
    XMFLOAT2 turned[4];
    // s is both the cosine and the sine of 45 degrees, so each corner turns about the centre (60,
    // 45).
    const float s = std::sqrt(0.5f);
    for (int i = 0; i < 4; ++i)
    {
        const float x = box[i].x - 60, y = box[i].y - 45;
        turned[i] = XMFLOAT2(60 + x * s - y * s, 45 + x * s + y * s);
    }
    EXPECT_TRUE(ButtonComponent::IsInside(turned, XMFLOAT2(60, 45)));
    // Turned back into the box's frame this point sits at about (-50.2, 17.7) from the centre,
    // just past the half-width of 50.
    EXPECT_FALSE(ButtonComponent::IsInside(turned, XMFLOAT2(12, 22))) << "a corner of the unturned box";
    // Turned back, this is (40, 0) from the centre, inside the half-width of 50.
    EXPECT_TRUE(ButtonComponent::IsInside(turned, XMFLOAT2(60 + 40 * s, 45 + 40 * s)));
}

// A sprite whose texture did not load has no size: no point is over it (the
// bare quad test would find every point of the screen over it), so the
// button only shows its normal colours and never fires.
TEST(Button, ASpriteWithoutSizeIsNeverHoveredNorClicked)
{
    LevelRun run("tests/data/events/ui.json");
    auto* pSprite = run.Get<SpriteComponent>(L"Face");
    auto* pLabel = run.Get<TextComponent>(L"Label");
    GameState* pState = GameState::GetCurrent();
    ASSERT_NE(pSprite, nullptr);
    ASSERT_NE(pState, nullptr);
    XMFLOAT2 corners[4];
    pSprite->GetScreenCorners(corners);
    EXPECT_FALSE(ButtonComponent::IsInside(corners, XMFLOAT2(300, 300)));
    EXPECT_FALSE(ButtonComponent::IsInside(corners, XMFLOAT2(100, 200)));

    for (const XMINT2 at : {XMINT2(300, 300), XMINT2(100, 200)})
    {
        InputSetCursorPos(at.x, at.y);
        // Up in one frame, then down in the next, so the button sees a fresh press at each point.
        InputSetKeyDown(VK_LBUTTON, false);
        run.Frame();
        InputSetKeyDown(VK_LBUTTON, true);
        run.Frame();
        EXPECT_TRUE(Same(pSprite->GetColor(), XMFLOAT4(1, 1, 1, 1)));
        EXPECT_TRUE(Same(pLabel->GetColor(), XMFLOAT4(0, 0, 0, 1)));
    }
    EXPECT_EQ(pState->Points, 0u);
}

TEST(Counters, ShowLivesAndPointsInDecimal)
{
    LevelRun run("tests/data/events/ui.json");
    auto* pLives = run.Get<TextComponent>(L"LivesText");
    auto* pPoints = run.Get<TextComponent>(L"PointsText");
    GameState* pState = GameState::GetCurrent();
    ASSERT_NE(pState, nullptr);
    run.Frame();
    EXPECT_EQ(pLives->GetText(), L"3");
    EXPECT_EQ(pPoints->GetText(), L"0");
    struct Case
    {
        unsigned int value;
        const wchar_t* lives;
        const wchar_t* points;
    };
    // Lives read 0 from 1000000 up, while points show every value up to the unsigned maximum.
    const Case cases[] = {
        {999999u, L"999999", L"999999"}, {1000000u, L"0", L"1000000"}, {4294967295u, L"0", L"4294967295"}};
    for (const Case& c : cases)
    {
        pState->Lives = c.value;
        pState->Points = c.value;
        run.Frame();
        EXPECT_EQ(pLives->GetText(), c.lives);
        EXPECT_EQ(pPoints->GetText(), c.points);
    }
}

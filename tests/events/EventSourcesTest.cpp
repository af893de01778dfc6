/*
 * Tests the event sources: key presses, elapsed time, pause edges and loss of focus. In
 * sources.json and pause.json each source drives a mover that moves its counter object one unit
 * along x per activation, so Fired reads the number of activations from the counter's position.
 * Tests feed input with InputSetKeyDown and InputManager::SetEnabled and step frames with set
 * lengths through LevelRun, and they check how key actions are registered and removed.
 */
#include "engine/core/GameRandom.h"
#include "engine/core/InputManager.h"
#include "gameplay/components/GameState.h"
#include "gameplay/events/AfterTimeEvent.h"
#include "gameplay/events/InputKeyEvent.h"
#include "platform/input/VirtualKeys.h"
#include "tests/events/LevelRun.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace eventstest;

namespace
{
// The counters are movers: each activation moves one unit along x.
int Fired(const LevelRun& run, const wchar_t* counter)
{
    const GameObject* pCounter = run.Find(counter);
    // -1 for a missing counter, so it can't be taken for zero activations. The cast drops the
    // fraction.
    return pCounter ? static_cast<int>(pCounter->GetTransform()->GetPosition().x) : -1;
}
}

TEST(InputKeyEvent, FiresOncePerPressOnItsKeyAndNeverWithoutOne)
{
    LevelRun run("tests/data/events/sources.json");
    run.Frame(2);
    InputSetKeyDown(VK_ESCAPE, true);
    run.Frame();
    // Both components on Escape fire in the same frame as the press.
    EXPECT_EQ(Fired(run, L"EscCount"), 1);
    EXPECT_EQ(Fired(run, L"EscCount2"), 1) << "a second component on the same key fires in the same frame";
    run.Frame(5);
    EXPECT_EQ(Fired(run, L"EscCount"), 1) << "holding the key fires nothing more";
    InputSetKeyDown(VK_ESCAPE, false);
    run.Frame();
    // Only a release followed by a new press fires again.
    InputSetKeyDown(VK_ESCAPE, true);
    run.Frame();
    EXPECT_EQ(Fired(run, L"EscCount"), 2);

    InputSetKeyDown(VK_LBUTTON, true);
    run.Frame();
    InputSetKeyDown(VK_LBUTTON, false);
    run.Frame();
    // The click fires once for a press and release. NeverCount's event has no key and never fires.
    EXPECT_EQ(Fired(run, L"ClickCount"), 1);
    EXPECT_EQ(Fired(run, L"NeverCount"), 0);
}

// Each level's key events take their actions with them: reloads do not pile
// up actions, and a deleted component's action is gone at once.
TEST(InputKeyEvent, ItsActionGoesWithIt)
{
    LevelRun run("tests/data/events/sources.json");
    // Taken once and read after every reload, so each count compares the same manager.
    const InputManager& input = *run.Scene().GetSceneContext().pInput;
    run.Frame(2);
    const std::size_t actions = input.GetInputActionCount();
    ASSERT_GE(actions, 4u);
    for (int reload = 0; reload < 3; ++reload)
    {
        ASSERT_TRUE(run.Scene().RequestLoadScene(L"tests/data/events/sources.json"));
        // The reload guard's frames, plus two, let each requested load take place.
        run.Frame(run.Scene().GetReloadGuard() + 2);
        EXPECT_EQ(input.GetInputActionCount(), actions) << "after reload " << reload + 1;
    }
    auto* pEsc = run.Get<InputKeyEvent>(L"Esc");
    ASSERT_NE(pEsc, nullptr);
    const int id = pEsc->ActionID;
    ASSERT_NE(input.GetInputAction(id), nullptr);
    run.Scene().DeleteGameObject(run.Find(L"Esc"));
    // Deleting the object removes its action at once, not at a later frame.
    EXPECT_EQ(input.GetInputAction(id), nullptr);
    EXPECT_EQ(input.GetInputActionCount(), actions - 1);
}

// Ids are drawn from the 15-bit generator; those of the player's actions
// (0..5) and ids already registered are never shared.
TEST(InputKeyEvent, EveryComponentGetsAnActionOfItsOwn)
{
    // A fixed seed makes the drawn ids the same on every run.
    GameRandom::Seed(7);
    LevelRun run("tests/data/events/sources.json");
    InputManager& input = *run.Scene().GetSceneContext().pInput;
    // The player's ids, taken with other bindings.
    for (int id = 0; id < InputKeyEvent::FirstFreeActionId; ++id)
        input.AddInputAction(InputAction(id, InputTriggerState::Down, 'W'));
    // 200 components on 'Q', each added to the scene, which registers its action.
    std::vector<InputKeyEvent*> events;
    for (int i = 0; i < 200; ++i)
    {
        GameObject* pObject = run.Scene().CreateGameObject(false, "Key");
        auto* pEvent = new InputKeyEvent();
        pEvent->KeyboardKey = 'Q';
        pObject->AddComponent(pEvent);
        run.Scene().AddChild(pObject);
        events.push_back(pEvent);
    }
    std::set<int> ids;
    for (const InputKeyEvent* pEvent : events)
    {
        EXPECT_GE(pEvent->ActionID, InputKeyEvent::FirstFreeActionId);
        // 32767 is the largest value of the 15-bit generator.
        EXPECT_LE(pEvent->ActionID, 32767);
        ASSERT_NE(input.GetInputAction(pEvent->ActionID), nullptr);
        EXPECT_EQ(input.GetInputAction(pEvent->ActionID)->KeyboardCode, 'Q');
        ids.insert(pEvent->ActionID);
    }
    // No two components share an id.
    EXPECT_EQ(ids.size(), events.size());
}

TEST(AfterTimeEvent, FiresWhenTheSummedTimeReachesEventTimeThenRemovesItsObject)
{
    LevelRun run("tests/data/events/sources.json");
    // 0.75 s summed does not fire; the fourth frame brings it to 1.0 s, and it fires then.
    run.Frame(3, 0.25);
    EXPECT_EQ(Fired(run, L"OnceCount"), 0);
    EXPECT_NE(run.Find(L"Once"), nullptr);
    run.Frame(1, 0.25);
    EXPECT_EQ(Fired(run, L"OnceCount"), 1) << "Timer >= EventTime fires";
    EXPECT_NE(run.Find(L"Once"), nullptr) << "queued, deleted at the start of the next frame";
    run.Frame();
    EXPECT_EQ(run.Find(L"Once"), nullptr);
    // The child goes with its deleted parent.
    EXPECT_EQ(run.Find(L"OnceChild"), nullptr);
    EXPECT_EQ(Fired(run, L"OnceCount"), 1);
    EXPECT_EQ(Fired(run, L"EarlyCount"), 1) << "a StartTime past EventTime fires in the first update";
}

TEST(AfterTimeEvent, RepeatTakesOnePeriodPerFrame)
{
    LevelRun run("tests/data/events/sources.json");
    // The first frame after the start of the timer: elapsed 1.25 s.
    run.Frame(1, 1.25);
    auto* pRepeater = run.Get<AfterTimeEvent>(L"Repeater");
    ASSERT_NE(pRepeater, nullptr);
    // One 1.25 s frame fires once and leaves 0.75. One period of 0.5 s was taken, though the frame
    // held two.
    EXPECT_EQ(Fired(run, L"RepeatCount"), 1);
    EXPECT_FLOAT_EQ(pRepeater->Timer, 0.75f);
    run.Frame(1, 1.0 / 1024);
    // The 0.75 left still holds a period, so it fires on a 1/1024 s frame. The remainder after
    // that does not.
    EXPECT_EQ(Fired(run, L"RepeatCount"), 2) << "fires again next frame, whatever its time";
    run.Frame(1, 1.0 / 1024);
    EXPECT_EQ(Fired(run, L"RepeatCount"), 2);
    // EventTime 0 fires on each of the three frames, and at 903 on two more with the timer
    // stopped.
    EXPECT_EQ(Fired(run, L"EveryCount"), 3) << "EventTime 0 fires every frame";
    run.Timer().Stop();
    run.Frame(2);
    EXPECT_EQ(Fired(run, L"EveryCount"), 5) << "also while the timer stands still";
    EXPECT_EQ(Fired(run, L"RepeatCount"), 2);
}

TEST(OnPauseEvent, FiresOnTheChosenEdgesAndAKeyEndsThePause)
{
    LevelRun run("tests/data/events/pause.json");
    run.Frame(2);
    ASSERT_NE(GameState::GetCurrent(), nullptr);
    const float z = run.Find(L"Mover")->GetTransform()->GetPosition().z;
    // Event 80 pauses the game.
    dynamic_cast<EventComponent*>(ReferenceType<BaseComponent>::GetById(80))->Activate();
    run.Frame(3);
    EXPECT_TRUE(GameState::GetCurrent()->IsPaused);
    EXPECT_EQ(Fired(run, L"BothCount"), 1);
    EXPECT_EQ(Fired(run, L"PauseCount"), 1);
    EXPECT_FLOAT_EQ(run.Find(L"Mover")->GetTransform()->GetPosition().z, z) << "props stand still while paused";

    InputSetKeyDown(VK_ESCAPE, true);
    // Escape ends the pause. BothCount fires on this edge as well, PauseCount does not, and
    // NeitherCount fires on no edge.
    run.Frame(3);
    EXPECT_FALSE(GameState::GetCurrent()->IsPaused);
    EXPECT_EQ(Fired(run, L"BothCount"), 2);
    EXPECT_EQ(Fired(run, L"PauseCount"), 1);
    EXPECT_EQ(Fired(run, L"NeitherCount"), 0);
    EXPECT_GT(run.Find(L"Mover")->GetTransform()->GetPosition().z, z);
}

// A scene whose timer already stands still fires the pause edge at once.
TEST(OnPauseEvent, AStoppedTimerFiresInTheFirstUpdate)
{
    LevelRun run("tests/data/events/pause.json");
    run.Timer().Stop();
    run.Frame(2);
    EXPECT_EQ(Fired(run, L"PauseCount"), 1);
}

// Fires once for each loss of the window's focus that it sees: a level that
// starts without the focus, and a focus that stays away, fire nothing more.
TEST(OnFocusLostEvent, FiresOnceForEachLossItSees)
{
    struct FocusBack
    {
        // Gives the focus back even when an ASSERT leaves the test early.
        ~FocusBack() { InputManager::SetEnabled(true); }
    } focusBack;
    InputManager::SetEnabled(false);
    LevelRun run("tests/data/events/pause.json");
    struct Step
    {
        bool focused;
        int frames;
        int fired;
    };
    // Starting without the focus fires nothing. Each later loss fires once, and a loss that lasts
    // four more frames adds nothing.
    const Step steps[] = {{false, 3, 0}, {true, 2, 0}, {false, 3, 1}, {true, 2, 1}, {false, 1, 2}, {false, 4, 2}};
    int frame = 0;
    for (const Step& step : steps)
    {
        InputManager::SetEnabled(step.focused);
        run.Frame(step.frames);
        frame += step.frames;
        EXPECT_EQ(Fired(run, L"FocusCount"), step.fired) << "after frame " << frame;
    }
}

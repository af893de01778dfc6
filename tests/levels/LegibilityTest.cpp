// Every line of text a shipped level can show (the heads-up display, the
// hints, the pause menu, the banners and the ending) read back from the real
// game after the level's whole post chain. A text must stand out from its
// panel: the luminance contrast ratio of the web's accessibility guidelines,
// at least 4.5:1 as for body text. And it must keep its strokes together:
// what the text added at its own pixels before the effects must still be
// there after them, not blurred away or split into coloured copies. Each
// text is drawn on a still frame once as it is and once with its colour made
// transparent, so that the two pictures differ by the text alone. The banners
// are read with the player just before the goal, its glowing orb behind them.
#include "engine/core/InputManager.h"
#include "engine/graphics/TextComponent.h"
#include "engine/scene/TransformComponent.h"
#include "gameplay/components/ButtonComponent.h"
#include "gameplay/events/EventCaptureMouse.h"
#include "main/MainGame.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"
#include "tests/support/QueuedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace gamescript;

namespace
{
std::int64_t g_Clock = 0;
std::int64_t Clock() { return g_Clock; }

constexpr float kMinContrast = 4.5f;
constexpr float kMinKept = 0.75f;

// The frame as drawn before the post chain and the picture after it.
struct Shots
{
    CapturedPicture before, after;
    void Want()
    {
        before.Want();
        after.Want();
    }
    bool Taken() const { return before.taken && after.taken; }
};

float Linear(int value)
{
    const float c = static_cast<float>(value) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(const int rgb[3])
{
    return 0.2126f * Linear(rgb[0]) + 0.7152f * Linear(rgb[1]) + 0.0722f * Linear(rgb[2]);
}

struct Reading
{
    std::string what;
    float contrast = 0.0f;
    float kept = 0.0f;
    int pixels = 0;
};

// The glyph pixels are those of the text's box where the text changed the
// scene's own frame the most; both figures are taken there from the
// pictures after the chain.
Reading Compare(const Shots& with, const Shots& without, XMFLOAT2 position, XMFLOAT2 size)
{
    const int x0 = static_cast<int>(std::floor(position.x)) - 2, y0 = static_cast<int>(std::floor(position.y)) - 2;
    const int x1 = static_cast<int>(std::ceil(position.x + size.x)) + 2;
    const int y1 = static_cast<int>(std::ceil(position.y + size.y)) + 2;
    auto change = [&](int x, int y, int delta[3])
    {
        int a[3], b[3];
        with.before.Rgb(x, y, a);
        without.before.Rgb(x, y, b);
        int sum = 0;
        for (int c = 0; c < 3; ++c)
        {
            delta[c] = a[c] - b[c];
            sum += std::abs(delta[c]);
        }
        return sum;
    };
    int strongest = 0, delta[3];
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            strongest = std::max(strongest, change(x, y, delta));

    Reading reading;
    double text = 0.0, panel = 0.0, kept = 0.0, added = 0.0;
    for (int y = y0; y < y1 && strongest > 30; ++y)
        for (int x = x0; x < x1; ++x)
        {
            if (change(x, y, delta) * 2 < strongest)
                continue;
            int a[3], b[3];
            with.after.Rgb(x, y, a);
            without.after.Rgb(x, y, b);
            text += Luminance(a);
            panel += Luminance(b);
            for (int c = 0; c < 3; ++c)
            {
                kept += (delta[c] > 0 ? 1 : delta[c] < 0 ? -1 : 0) * (a[c] - b[c]);
                added += std::abs(delta[c]);
            }
            ++reading.pixels;
        }
    if (reading.pixels == 0)
        return reading;
    text /= reading.pixels;
    panel /= reading.pixels;
    reading.contrast = static_cast<float>((std::max(text, panel) + 0.05) / (std::min(text, panel) + 0.05));
    reading.kept = static_cast<float>(kept / added);
    return reading;
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += static_cast<char>(c < 128 ? c : '?');
    return narrow;
}

void CollectTexts(GameObject* pObject, std::vector<TextComponent*>& texts)
{
    for (BaseComponent* pComponent : pObject->GetComponents())
        if (auto* pText = dynamic_cast<TextComponent*>(pComponent))
            texts.push_back(pText);
    for (GameObject* pChild : pObject->GetChildren())
        CollectTexts(pChild, texts);
}

ButtonComponent* ButtonOf(TextComponent* pText)
{
    ButtonComponent* pButton = pText->GetGameObject()->GetComponent<ButtonComponent>();
    return pButton && pButton->Text.Get() == pText ? pButton : nullptr;
}

// The groups read with the goal in view; every other root with text is read
// at the start.
bool ShownAtTheEnd(const std::wstring& name)
{
    return name == L"LevelComplete" || name == L"GameOver" || name == L"Ending";
}

// One job runs each frame until it says it is done.
class Reader
{
public:
    std::deque<std::function<bool()>> jobs;
    std::vector<Reading> readings;
    Shots shot; // what the chain's two captures fill
    bool done = false;

    void Tick()
    {
        if (!jobs.empty() && jobs.front()())
            jobs.pop_front();
    }

    void Then(std::function<void()> action)
    {
        jobs.push_back(
            [action]
            {
                action();
                return true;
            });
    }

    // A few frames with the clock running or standing still.
    void Wait(int frames, bool running)
    {
        jobs.push_back(
            [frames, running, n = 0]() mutable
            {
                if (running)
                    g_Clock += 33333;
                return ++n >= frames;
            });
    }

    // Shows a root's texts one after the other; a button's label is read
    // with the pointer away and again with it over the button.
    void ReadGroup(const std::string& level, GameObject* pRoot)
    {
        std::vector<TextComponent*> texts;
        CollectTexts(pRoot, texts);
        const bool wasActive = pRoot->IsActive();
        Then([pRoot] { pRoot->SetActive(true); });
        for (TextComponent* pText : texts)
        {
            ReadText(level, pText, XMFLOAT2{1275.0f, 715.0f}, "");
            if (ButtonComponent* pButton = ButtonOf(pText))
            {
                const XMFLOAT3& at = pButton->GetGameObject()->GetTransform()->GetWorldPosition();
                ReadText(level, pText, XMFLOAT2{at.x, at.y}, " pointed at");
            }
        }
        Then([pRoot, wasActive] { pRoot->SetActive(wasActive); });
    }

private:
    Shots m_With, m_Without;

    void ReadText(const std::string& level, TextComponent* pText, XMFLOAT2 pointer, const char* how)
    {
        // The pointer reaches the button in the next frame's input update.
        Then([pointer] { queuedinput::PushMouse(static_cast<int>(pointer.x), static_cast<int>(pointer.y), 0); });
        Wait(2, false);
        Then([this] { shot.Want(); });
        jobs.push_back(
            [this, pText]
            {
                if (!shot.Taken())
                    return false;
                m_With = shot;
                SetAlpha(pText, 0.0f);
                shot.Want();
                return true;
            });
        jobs.push_back(
            [this, pText, level, how]
            {
                if (!shot.Taken())
                    return false;
                m_Without = shot;
                SetAlpha(pText, 1.0f);
                Reading reading = Compare(m_With, m_Without, pText->GetTextPosition(), pText->MeasureText());
                reading.what = level + ": " + Narrow(pText->GetGameObject()->GetName()) + " \"" +
                               Narrow(pText->GetText()) + "\"" + how;
                readings.push_back(reading);
                return true;
            });
    }

    // A button writes its label's colour every frame: its colours go too.
    static void SetAlpha(TextComponent* pText, float alpha)
    {
        XMFLOAT4 colour = pText->GetColor();
        colour.w = alpha;
        pText->SetColor(colour);
        if (ButtonComponent* pButton = ButtonOf(pText))
        {
            pButton->TextNormalColor.w = alpha;
            pButton->TextHighlightColor.w = alpha;
        }
    }
};

// The level's own release of the mouse, as its pause does it.
void ReleaseMouse(const GameScene& scene)
{
    for (GameObject* pRoot : scene.GetRoots())
        for (BaseComponent* pComponent : pRoot->GetComponents())
            if (auto* pRelease = dynamic_cast<EventCaptureMouse*>(pComponent); pRelease && !pRelease->Capture)
                return pRelease->Activate();
}

// A level read from its start: the groups shown there, then the player put
// just before the goal and, once the camera has followed, the banners.
void Plan(Reader& reader, FileScene& scene, const std::string& level, std::function<void()> next)
{
    std::vector<GameObject*> start, end;
    for (GameObject* pRoot : scene.GetRoots())
    {
        std::vector<TextComponent*> texts;
        CollectTexts(pRoot, texts);
        if (!texts.empty())
            (ShownAtTheEnd(pRoot->GetName()) ? end : start).push_back(pRoot);
    }
    reader.Then([&scene] { ReleaseMouse(scene); });
    for (GameObject* pRoot : start)
        reader.ReadGroup(level, pRoot);
    reader.Then(
        [&scene]
        {
            const GameObject* pGoal = FindRoot(scene, L"Goal");
            auto* pPlayer = const_cast<GameObject*>(FindRoot(scene, L"Player"));
            if (pGoal && pPlayer)
            {
                const XMFLOAT3& goal = pGoal->GetTransform()->GetWorldPosition();
                pPlayer->GetTransform()->Translate(goal.x, goal.y + 1.2f, goal.z - 2.5f);
            }
        });
    reader.Wait(60, true);
    for (GameObject* pRoot : end)
        reader.ReadGroup(level, pRoot);
    reader.Then(std::move(next));
}
}

TEST(ShippedLevels, EveryTextStaysLegibleAfterThePostEffects)
{
    const std::vector<std::string> levels = {"Resources/Scenes/Startup.json", "Resources/Scenes/Level2.json",
                                             "Resources/Scenes/Level3.json"};
    Reader reader;
    std::size_t current = 0;
    int loads = -1, arrivedAt = -1;
    RegisterBootScript(levels[0],
                       [&](int frame)
                       {
                           InputManager::SetEnabled(true);
                           FileScene* pScene = ActiveFileScene();
                           if (pScene->GetLoadCount() != loads)
                           {
                               loads = pScene->GetLoadCount();
                               arrivedAt = -1;
                               pScene->AddPostProcessingEffect(new FrameCapture(-(1 << 30), reader.shot.before));
                               pScene->AddPostProcessingEffect(new FrameCapture(1 << 30, reader.shot.after));
                           }
                           if (!reader.jobs.empty())
                               return reader.Tick();
                           // A level is read once its player has stood on the start long enough
                           // for the camera to follow.
                           g_Clock += 33333;
                           if (reader.done || pScene->GetScenePath() != levels[current] ||
                               !FindRoot(*pScene, L"Player"))
                               return;
                           if (arrivedAt < 0)
                               arrivedAt = frame;
                           if (frame - arrivedAt < 45)
                               return;
                           arrivedAt = -1;
                           Plan(reader, *pScene, levels[current],
                                [&, pScene]
                                {
                                    if (++current < levels.size())
                                        pScene->RequestLoadScene(WidenBytes(levels[current]));
                                    else
                                    {
                                        reader.done = true;
                                        PostQuitMessage(0);
                                    }
                                });
                       });
    const GameScene::TimerSourceOverride timer(&Clock, 1000000);
    MainGame* pGame = new MainGame(BootLevel);
    EXPECT_EQ(gamerun::RunScripted(*pGame, 4000), 0);
    ScriptComponent::Script = nullptr;
    delete pGame;

    EXPECT_EQ(current, levels.size()) << "every level was read";
    std::vector<std::string> seen;
    for (const Reading& reading : reader.readings)
    {
        SCOPED_TRACE(reading.what);
        std::printf("%-70s contrast %5.2f kept %4.2f (%d pixels)\n", reading.what.c_str(), reading.contrast,
                    reading.kept, reading.pixels);
        EXPECT_GE(reading.pixels, 20) << "the text is drawn";
        EXPECT_GE(reading.contrast, kMinContrast);
        EXPECT_GE(reading.kept, kMinKept);
    }
}

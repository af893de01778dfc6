// One panel at a time: the pause menu over each level's game-over and
// level-complete banners, and the ending over the last banner, as the real
// game shows them after the real keys (Esc through the window's queue).
// With the menu up the frame is read back, then again with every other
// root that writes on the screen taken away (the banners, the hints, the
// level's title) and the controls line made clear: the two frames are the
// same, so nothing of them shows, over the menu's buttons or beside its
// panel.
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/scene/TransformComponent.h"
#include "gameplay/components/GameState.h"
#include "tests/levels/LevelLook.h"
#include "tests/support/QueuedInput.h"

#include <SDL.h>
#include <cstdio>
#include <cwchar>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace gamescript;
using namespace levellook;

namespace
{
FrameJobs g_Jobs;
CapturedPicture g_Shot;

const char* const kLevels[] = {"Resources/Scenes/Startup.json", "Resources/Scenes/Level2.json",
                               "Resources/Scenes/Level3.json"};

bool Writes(const GameObject* pObject)
{
    if (pObject->GetComponent<TextComponent>())
        return true;
    for (const GameObject* pChild : pObject->GetChildren())
        if (Writes(pChild))
            return true;
    return false;
}

bool Shown(const wchar_t* name)
{
    const GameObject* pRoot = FindRoot(*ActiveFileScene(), name);
    return pRoot && pRoot->IsActive();
}

struct Reading
{
    std::string what;
    int differing = -1;
};

// What writes on the screen under a root, made clear (its colours' alpha
// 0) for a frame and given back. Colours, not activity: the spawner shows
// its game-over banner again in every frame.
class Clearing
{
public:
    void Add(GameObject* pObject)
    {
        if (!pObject)
            return;
        for (BaseComponent* pComponent : pObject->GetComponents())
        {
            if (auto* pText = dynamic_cast<TextComponent*>(pComponent))
                m_Texts.push_back({pText, pText->GetColor()});
            if (auto* pSprite = dynamic_cast<SpriteComponent*>(pComponent))
                m_Sprites.push_back({pSprite, pSprite->GetColor()});
        }
        for (GameObject* pChild : pObject->GetChildren())
            Add(pChild);
    }
    void Clear()
    {
        for (auto& [pText, colour] : m_Texts)
            pText->SetColor({colour.x, colour.y, colour.z, 0.0f});
        for (auto& [pSprite, colour] : m_Sprites)
            pSprite->SetColor({colour.x, colour.y, colour.z, 0.0f});
    }
    void GiveBack()
    {
        for (auto& [pText, colour] : m_Texts)
            pText->SetColor(colour);
        for (auto& [pSprite, colour] : m_Sprites)
            pSprite->SetColor(colour);
        m_Texts.clear();
        m_Sprites.clear();
    }

private:
    std::vector<std::pair<TextComponent*, XMFLOAT4>> m_Texts;
    std::vector<std::pair<SpriteComponent*, XMFLOAT4>> m_Sprites;
};

// The menu (a root) up over the play: the frame as it is, and again with
// everything else that writes on the screen made clear, the heads-up
// counters aside.
void ReadMenu(std::vector<Reading>& readings, std::string what, const wchar_t* menu)
{
    static CapturedPicture shown, alone;
    static Clearing others;
    g_Jobs.Wait(3, false);
    Capture(g_Jobs, g_Shot, shown);
    g_Jobs.Then(
        [menu]
        {
            FileScene* pScene = ActiveFileScene();
            for (GameObject* pRoot : pScene->GetRoots())
                if (pRoot->GetName() != menu && pRoot->GetName() != L"Hud" && Writes(pRoot))
                    others.Add(pRoot);
            others.Add(ChildNamed(FindRoot(*pScene, L"Hud"), L"ControlsHint"));
            others.Clear();
        });
    g_Jobs.Wait(2, false);
    Capture(g_Jobs, g_Shot, alone);
    g_Jobs.Then(
        [&readings, what]
        {
            others.GiveBack();
            readings.push_back({what, DifferingPixels(shown, alone)});
        });
    g_Jobs.Wait(2, false);
}

void TapKey(SDL_Scancode key)
{
    g_Jobs.Then([key] { queuedinput::PushKey(key, true); });
    g_Jobs.Then([key] { queuedinput::PushKey(key, false); });
}

void PauseOver(std::vector<Reading>& readings, const std::string& level, const wchar_t* banner)
{
    TapKey(SDL_SCANCODE_ESCAPE);
    g_Jobs.Until("the pause menu", 10, false, [] { return Shown(L"PauseMenu"); });
    ReadMenu(readings, level + ": paused over " + std::string(banner, banner + wcslen(banner)), L"PauseMenu");
    TapKey(SDL_SCANCODE_ESCAPE);
    g_Jobs.Until("going on", 10, false, [] { return !Shown(L"PauseMenu"); });
}

void Plan(std::vector<Reading>& readings, const std::string& level, bool last)
{
    auto loads = std::make_shared<int>(-1);
    auto arrive = [level, loads](const char* name)
    {
        g_Jobs.Until(name, 400, true,
                     [level, loads]
                     {
                         const FileScene* pScene = ActiveFileScene();
                         if (pScene->GetScenePath() != level || pScene->GetLoadCount() == *loads || !Player(*pScene) ||
                             !GameState::GetCurrent())
                             return false;
                         *loads = pScene->GetLoadCount();
                         return true;
                     });
        g_Jobs.Wait(20, true);
    };
    arrive("the level");
    // The level's title and the first hint have come and gone (they show
    // for a few seconds): the menus must hide what is left either way.
    g_Jobs.Wait(150, true);
    // The last life lost: down into the level's death zone.
    g_Jobs.Then(
        []
        {
            GameState::GetCurrent()->Lives = 0;
            Player(*ActiveFileScene())->GetTransform()->Translate(0.0f, -20.0f, 40.0f);
        });
    g_Jobs.Until("game over", 200, true, [] { return Shown(L"GameOver"); });
    g_Jobs.Wait(5, true);
    PauseOver(readings, level, L"GameOver");
    arrive("the level again");
    // Into the goal's trigger.
    g_Jobs.Then(
        []
        {
            const FileScene* pScene = ActiveFileScene();
            const XMFLOAT3& goal = FindRoot(*pScene, L"Goal")->GetTransform()->GetWorldPosition();
            Player(*pScene)->GetTransform()->Translate(goal.x, goal.y + 1.2f, goal.z);
        });
    g_Jobs.Until("the level complete", 60, true, [] { return Shown(L"LevelComplete"); });
    g_Jobs.Wait(5, true);
    PauseOver(readings, level, L"LevelComplete");
    if (last)
    {
        g_Jobs.Until("the ending", 120, true, [] { return Shown(L"Ending"); });
        ReadMenu(readings, level + ": the ending", L"Ending");
    }
}
}

TEST(ShippedLevels, AMenuIsTheOnePanelOnTheScreen)
{
    std::vector<Reading> readings;
    for (const char* level : kLevels)
        Plan(readings, level, level == kLevels[std::size(kLevels) - 1]);
    RunJobs(g_Jobs, kLevels[0], 6000, &g_Shot);
    EXPECT_EQ(readings.size(), 7u) << "each level's two banners and the ending";
    for (const Reading& reading : readings)
    {
        std::printf("%-60s %d pixels differ\n", reading.what.c_str(), reading.differing);
        EXPECT_LE(reading.differing, 20) << reading.what << ": something else shows beside the menu";
    }
}

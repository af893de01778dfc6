#pragma once
// The shipped game in its real window on this program's own X server, on a
// fixed clock, played frame by frame by a script: keys and the pointer
// through the server's test extension, the window minimised, restored and
// resized as a window manager would.
#include "engine/scene/GameObject.h"
#include "tests/player/XTestHand.h"
#include "tests/player/XWindowKeeper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CameraRotationComponent;
class CharacterComponent;
class FileScene;
class GameState;
class MainGame;
struct SDL_Window;

template <typename T>
T* FindInTree(const std::vector<GameObject*>& objects)
{
    for (GameObject* pObject : objects)
    {
        if (T* pFound = pObject->GetComponent<T>())
            return pFound;
        if (T* pFound = FindInTree<T>(pObject->GetChildren()))
            return pFound;
    }
    return nullptr;
}

const GameObject* FindChild(const GameObject* pParent, const std::wstring& name);

class WindowedPlay
{
public:
    // t counts the frames since the level runs with the player standing,
    // the mouse captured and the window focused.
    using Play = std::function<void(WindowedPlay&, int t)>;

    using After = std::function<void(WindowedPlay&)>;

    // Runs the game on level at a fixed framesPerSecond until the script
    // quits (at most maxFrames frames), then after, while the last frame's
    // picture is still on the screen and in the back buffer; what went
    // wrong, in words.
    static std::vector<std::string> Run(const char* level, int framesPerSecond, Play play, After after = {},
                                        int maxFrames = 1500);

    XTestHand& Hand() { return *m_pHand; }
    XWindowKeeper& Keeper() { return *m_pKeeper; }
    MainGame& Game() { return *m_pGame; }
    FileScene* Scene() const;
    GameState* State() const;
    CharacterComponent* Player() const;
    CameraRotationComponent* Rotation() const;
    const GameObject* Root(const std::wstring& name) const;
    bool IsActive(const std::wstring& rootName) const;
    // The window's client size as the game sees it.
    void ClientSize(int& width, int& height) const;
    // A point of the window on the screen.
    void ScreenPoint(int clientX, int clientY, int& x, int& y) const;

    // A fault: noted, and the run ends after this frame.
    void Fail(const std::string& what);
    // Noted when false; the run goes on.
    void Check(bool ok, const std::string& what);
    // Ends the run after this frame.
    void Quit();
    std::vector<std::string>& Failures() { return m_Failures; }

private:
    WindowedPlay(MainGame* pGame, Play play, std::int64_t step) : m_pGame(pGame), m_Play(std::move(play)), m_Step(step)
    {
    }
    void Tick(int frame);
    bool IsReady(int frame);

    MainGame* m_pGame;
    Play m_Play;
    std::int64_t m_Step;
    SDL_Window* m_pWindow = nullptr;
    std::unique_ptr<XTestHand> m_pHand;
    std::unique_ptr<XWindowKeeper> m_pKeeper;
    std::vector<std::string> m_Failures;
    int m_RunningSince = 0;
    int m_Ready = 0;
    bool m_Ended = false;
    const char* m_pLevel = nullptr;
};

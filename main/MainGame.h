#pragma once
#include "engine/app/TarnwickGame.h"

#include <string>

// The game: one file scene that reads the start-up level, and the function
// keys F2/F3 (reload the level) and F4 (debug drawing).
class MainGame final : public TarnwickGame
{
public:
    // scenePath: the level to start with (the shipped game's default).
    explicit MainGame(std::string scenePath = "Resources/Scenes/Startup.json") : m_ScenePath(std::move(scenePath)) {}

    // False, with an ERROR naming the file, why and the working folder, when
    // the level to start with cannot be read, or holds no level (empty, only
    // white space, not parsing, no JSON object): the game would show nothing
    // but an empty window. Nothing is opened for it.
    bool CheckStartLevel() const;

    // Only key releases are handled: 0 for F2, F3 and F4, -1 otherwise.
    LRESULT WindowProcedureHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Initialize() override;

private:
    std::string m_ScenePath;
};

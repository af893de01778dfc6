#pragma once
#include "editor/EditorHost.h"
#include "engine/app/TarnwickGame.h"

#include <string>

// The editor program's application: the game's start-up and frame, every
// module's types registered as the game registers them, and the editing
// host in place of the game's scene; its keys and a close that would lose
// changes go to the host.
class EditorGame final : public TarnwickGame
{
public:
    explicit EditorGame(std::string levelPath = "Resources/Scenes/Startup.json");
    // The host's GL objects go while the device still lives.
    ~EditorGame() override;

    EditorHost& GetHost() { return m_Host; }

protected:
    void OnGamePreparing(AppSettings& settings) override;
    void Initialize() override;
    LRESULT WindowProcedureHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    EditorHost m_Host;
};

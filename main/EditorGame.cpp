#include "main/EditorGame.h"

#include "editor/PlayScene.h"
#include "engine/core/AppSettings.h"
#include "engine/graphics/DebugRenderer.h"
#include "main/RegisterGameTypes.h"
#include "platform/input/VirtualKeys.h"
#include "platform/strings/WideString.h"
#include "platform/window/WindowMessages.h"

#include <cstdint>

EditorGame::EditorGame(std::string levelPath) : m_Host(std::move(levelPath)) {}

EditorGame::~EditorGame()
{
    m_Host.Shutdown();
    // A game made after this one opens its window at its picture's size.
    AppSettings::WindowWidth = 0;
    AppSettings::WindowHeight = 0;
}

void EditorGame::OnGamePreparing(AppSettings&)
{
    // The game's picture, shown in the view between the panels of a window
    // with room for them.
    AppSettings::WindowWidth = 1600;
    AppSettings::WindowHeight = 900;
    AppSettings::WindowTitle = L"Tarnwick Editor";
}

void EditorGame::Initialize()
{
    // Before the first level is read: its objects are made by type name.
    RegisterGameTypes();
    m_Host.Start();
}

LRESULT EditorGame::WindowProcedureHook(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        return m_Host.CloseRequested() ? 0 : -1;
    if (message == WM_KEYDOWN)
    {
        // Bit 30: the key was down already (a repeat).
        const bool repeat = (static_cast<std::uint32_t>(lParam) & (1u << 30)) != 0;
        if (!repeat && m_Host.KeyDown(static_cast<int>(wParam)))
            return 0;
        return -1;
    }
    // While the level plays, the game's own keys work as in the game (the
    // level reloads in place: the editor's scene is no level of the game).
    if (message == WM_KEYUP && m_Host.IsPlaying() && m_Host.GetPlayScene())
    {
        switch (static_cast<int>(wParam))
        {
        case VK_F2:
        case VK_F3:
            m_Host.GetPlayScene()->RequestLoadScene(WidenBytes(m_Host.GetPlayScene()->GetScenePath()));
            return 0;
        case VK_F4: DebugRenderer::ToggleEnabled(); return 0;
        default: break;
        }
    }
    return -1;
}

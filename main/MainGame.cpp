#include "main/MainGame.h"

#include "engine/app/SceneManager.h"
#include "engine/core/Logger.h"
#include "engine/graphics/DebugRenderer.h"
#include "game/scene/FileScene.h"
#include "game/scene/SceneDocument.h"
#include "main/RegisterGameTypes.h"
#include "platform/input/VirtualKeys.h"
#include "platform/strings/WideString.h"
#include "platform/window/WindowMessages.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

bool MainGame::CheckStartLevel() const
{
    // A level that holds nothing (an empty file, one that does not parse)
    // would show nothing but an empty window, like a missing one.
    std::string problem = SceneDocument::FileProblem(m_ScenePath);
    if (problem.empty())
    {
        std::string reason;
        const std::string text = SceneDocument::ReadFile(m_ScenePath, &reason);
        problem = reason.empty() ? SceneDocument::TextProblem(text) : reason;
    }
    if (problem.empty())
        return true;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    std::wstring text = L"MainGame> The level to start with, " + WidenBytes(m_ScenePath) + L", cannot be read (" +
                        WidenBytes(problem) + L") from the working folder " +
                        (error ? L"(unknown: " + WidenBytes(error.message()) + L")" : WidenBytes(folder.string()));
    // Relative data paths are taken from the working folder: most often the
    // game was started from another one.
    const std::string::size_type slash = m_ScenePath.find('/');
    const std::string top = m_ScenePath.substr(0, slash);
    if (slash != std::string::npos && !error && !std::filesystem::is_directory(folder / top, error))
        text += L", which holds no " + WidenBytes(top) + L" folder: start the game from the folder that holds it";
    Logger::LogError(text);
    return false;
}

void MainGame::Initialize()
{
    // Before the first level is read: its objects are made by type name.
    RegisterGameTypes();
    // Added to an initialised manager, the scene is initialised at once and
    // reads the start-up level; named pending, the first frame's switch
    // activates it, which asks for the level again.
    SceneManager* pManager = SceneManager::GetInstance();
    pManager->AddGameScene(new FileScene(L"FileScene", m_ScenePath));
    pManager->SetActiveGameScene(L"FileScene");
}

LRESULT MainGame::WindowProcedureHook(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The transition bit is bit 31 of the 32-bit key data.
    if (message != WM_KEYUP || static_cast<std::int32_t>(static_cast<std::uint32_t>(lParam)) >= 0)
        return -1;
    switch (static_cast<int>(wParam))
    {
    case VK_F2: SceneManager::GetInstance()->PreviousScene(); return 0;
    case VK_F3: SceneManager::GetInstance()->NextScene(); return 0;
    case VK_F4:
        // The debug renderer's switch also gates the physics debug lines.
        DebugRenderer::ToggleEnabled();
        return 0;
    default: return -1;
    }
}

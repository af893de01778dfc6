/*
 * Starts the editor: it refuses extra arguments, logs to standard error, seeds the game's random
 * generator, requires a visible display, then runs an editor game on the named or default level.
 */
#include "engine/core/GameRandom.h"
#include "engine/core/Logger.h"
#include "engine/core/StdErrSink.h"
#include "main/EditorGame.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

// tarnwick_editor [LEVEL.json]: the editor, run from the folder that holds
// Resources/ as the game is.
int main(int argc, char** argv)
{
    // Only a level path may follow the program name; anything more prints the usage and exits
    // before logging starts.
    if (argc > 2)
    {
        std::fprintf(stderr, "usage: %s [LEVEL.json]\n", argv[0]);
        return EXIT_FAILURE;
    }
    Logger::Initialize();
    Logger::SetSink(0, new StdErrSink);
    GameRandom::Seed(static_cast<unsigned int>(std::time(nullptr)));
    VideoRequireVisibleDisplay(true);
    EditorGame* pGame = new EditorGame(argc == 2 ? std::string(argv[1]) : std::string("Resources/Scenes/Startup.json"));
    const HRESULT hr = pGame->Run(nullptr);
    delete pGame;
    return FAILED(hr) ? EXIT_FAILURE : EXIT_SUCCESS;
}

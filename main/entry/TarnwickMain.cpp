#include "engine/core/GameRandom.h"
#include "engine/core/Logger.h"
#include "engine/core/StdErrSink.h"
#include "main/MainGame.h"
#include "platform/window/TerminationDeadline.h"
#include "platform/window/Window.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

int main(int, char**)
{
    // SIGTERM and SIGINT end the game within 2 s: in order when its frame
    // loop answers, else by the signal once the grace time is over.
    TerminationDeadline::Install(std::chrono::milliseconds(1500));
    Logger::Initialize();
    // Standard error is this platform's debugger channel: every line the
    // engine logs, from the first, is readable there.
    Logger::SetSink(0, new StdErrSink);
    // Every random draw of the game (particles, spawn forces, action ids)
    // comes from one generator, seeded once with the time.
    GameRandom::Seed(static_cast<unsigned int>(std::time(nullptr)));
    // A player must see the game: without a display, start-up fails.
    VideoRequireVisibleDisplay(true);
    MainGame* pGame = new MainGame();
    // Before any window: without its level the game could only show an
    // empty one.
    if (!pGame->CheckStartLevel())
    {
        delete pGame;
        return EXIT_FAILURE;
    }
    const HRESULT hr = pGame->Run(nullptr);
    // Also after a failed start-up: the shutdown copes with partial state.
    delete pGame;
    // A start-up that failed has logged why; the status tells scripts.
    return FAILED(hr) ? EXIT_FAILURE : EXIT_SUCCESS;
}

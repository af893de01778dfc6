#include "engine/core/Logger.h"
#include "engine/core/StdErrSink.h"
#include "game/main/MainGame.h"
#include "platform/math/Random.h"
#include "platform/window/Window.h"

#include <cstdlib>
#include <ctime>

int main(int, char**)
{
    Logger::Initialize();
    // Standard error is this platform's debugger channel: every line the
    // engine logs, from the first, is readable there.
    Logger::SetSink(0, new StdErrSink);
    // The game draws random numbers (spawn offsets, particles); both
    // generators are seeded once with the time.
    const auto seed = static_cast<unsigned int>(std::time(nullptr));
    std::srand(seed);
    SeedRandom(seed);
    // A player must see the game: without a display, start-up fails.
    VideoRequireVisibleDisplay(true);
    MainGame* pGame = new MainGame();
    const HRESULT hr = pGame->Run(nullptr);
    // Also after a failed start-up: the shutdown copes with partial state.
    delete pGame;
    // A start-up that failed has logged why; the status tells scripts.
    return FAILED(hr) ? EXIT_FAILURE : EXIT_SUCCESS;
}

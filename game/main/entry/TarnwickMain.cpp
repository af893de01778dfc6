#include "engine/app/Logger.h"
#include "game/main/MainGame.h"
#include "platform/math/Random.h"

#include <cstdlib>
#include <ctime>

int main(int, char**)
{
    Logger::Initialize();
    // The game draws random numbers (spawn offsets, particles); both
    // generators are seeded once with the time.
    const auto seed = static_cast<unsigned int>(std::time(nullptr));
    std::srand(seed);
    SeedRandom(seed);
    MainGame* pGame = new MainGame();
    pGame->Run(nullptr);
    // Also after a failed start-up: the shutdown copes with partial state.
    delete pGame;
    return 0;
}

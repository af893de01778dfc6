#include "engine/app/Logger.h"
#include "game/main/MainGame.h"

#include <cstdlib>
#include <ctime>

int main(int, char**)
{
    Logger::Initialize();
    // The game draws from rand() (spawn offsets); seeded once with the time.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    MainGame* pGame = new MainGame();
    pGame->Run(nullptr);
    // Also after a failed start-up: the shutdown copes with partial state.
    delete pGame;
    return 0;
}

#include "engine/app/Logger.h"
#include "game/main/StandInGame.h"

int main(int, char**)
{
    Logger::Initialize();
    auto* pGame = new StandInGame;
    pGame->Run(nullptr);
    delete pGame;
    return 0;
}

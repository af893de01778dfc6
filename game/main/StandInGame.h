#pragma once
#include "engine/app/TarnwickGame.h"

// The game until the real game class exists: a window cleared every frame.
class StandInGame final : public TarnwickGame
{
protected:
    void Initialize() override {}
};

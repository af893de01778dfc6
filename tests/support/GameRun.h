#pragma once
// Runs of the real game loop in tests, always bounded in frames: a level
// whose script did not load can no longer hold a test until its timeout.
#include "engine/app/TarnwickGame.h"

#include <gtest/gtest.h>

namespace gamerun
{
// Runs the game for at most maxFrames frames (fewer when it quits).
inline HRESULT RunForFrames(TarnwickGame& game, int maxFrames)
{
    TarnwickGame::SetFrameLimit(maxFrames);
    const HRESULT hr = game.Run(nullptr);
    TarnwickGame::SetFrameLimit(0);
    return hr;
}

// A run whose level script quits: reaching the bound is a failure of the test.
inline HRESULT RunScripted(TarnwickGame& game, int maxFrames)
{
    const HRESULT hr = RunForFrames(game, maxFrames);
    EXPECT_LT(game.GetFrameCount(), maxFrames) << "the frame bound ended the run: the level's script never quit";
    return hr;
}
}

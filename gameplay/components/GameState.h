#pragma once
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "gameplay/components/PlayerSpawnerComponent.h"

#include <cstdint>

// The running game's shared numbers and flags. Gameplay components reach it
// through GetCurrent, never through a reference: the first GameState
// initialised while none is current becomes current, until it is destroyed.
class GameState final : public BaseComponent
{
public:
    GameState() = default;
    ~GameState() override;

    void Initialize(const SceneContext& context) override;
    void Update(const SceneContext& context) override;

    static GameState* GetCurrent() { return s_pCurrent; }

    PointerReference<PlayerSpawnerComponent> PlayerSpawner;
    std::uint32_t Points = 0;
    // The most lives a game holds (read, or given): one more would stand for
    // a count below zero.
    static constexpr std::uint32_t MaxLives = PlayerSpawnerComponent::LivesUsedUp;

    // Above MaxLives stands for a count below zero (a death at 0 lives wraps).
    std::uint32_t Lives = 0;
    bool IsRed = false;
    bool IsPaused = false;
    // The player takes no input (EventStopPlayer: a level is complete). Not
    // stored: every level starts with the player free.
    bool IsPlayerStopped = false;

private:
    static GameState* s_pCurrent;
};

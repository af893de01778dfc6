#pragma once

// Registers the game's post effects and the component through which levels
// use them, with their inspectors. The game calls it once at start-up; a
// second call changes nothing.
void RegisterGameplayPostEffects();

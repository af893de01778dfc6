#pragma once

// Registers the game's components with their inspectors. The game calls it
// once at start-up; a second call changes nothing.
void RegisterGameplayComponents();

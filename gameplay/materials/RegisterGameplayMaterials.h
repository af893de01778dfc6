#pragma once

// Registers the game's own materials with their inspectors. The game calls
// it once at start-up; a second call changes nothing.
void RegisterGameplayMaterials();

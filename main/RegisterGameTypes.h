#pragma once

// Fills the type registries with every type the game's levels name: each
// module registers its own. MainGame calls it at start-up; tests that load
// scenes without the game call it too. A second call changes nothing.
void RegisterGameTypes();

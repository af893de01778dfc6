#pragma once

// Registers the engine's component and material types with their inspectors,
// and the editor's asset windows. The game calls it once at start-up; a
// second call changes nothing.
void RegisterEngineTypes();

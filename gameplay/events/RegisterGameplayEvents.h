#pragma once

// Registers the event actions and the event sources with their inspectors.
// The game calls it once at start-up; a second call changes nothing.
void RegisterGameplayEvents();

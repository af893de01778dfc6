#pragma once
#include <string>

class ModelAnimator;

// The character's calls into a model's animator, kept apart so the movement
// code does not depend on how clips are played.
namespace CharacterAnimation
{
// Turns playback on (a failed selection turns it off until then).
void Start(ModelAnimator* pAnimator);
// Selects a clip by name; playOnce stops it at its end instead of looping.
void Select(ModelAnimator* pAnimator, const std::wstring& clip, bool playOnce);
}

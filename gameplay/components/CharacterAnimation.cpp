#include "gameplay/components/CharacterAnimation.h"

// Models carry no animator yet (ModelComponent::GetAnimator is always null),
// so there is nothing to drive.
void CharacterAnimation::Start(ModelAnimator* pAnimator) {}

void CharacterAnimation::Select(ModelAnimator* pAnimator, const std::wstring& clip, bool playOnce) {}

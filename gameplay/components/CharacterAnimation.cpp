#include "gameplay/components/CharacterAnimation.h"

// Until the engine's animator is part of the build, models carry none
// (ModelComponent::GetAnimator is null) and there is nothing to drive.
#if __has_include("engine/graphics/ModelAnimator.h")
#include "engine/graphics/ModelAnimator.h"

void CharacterAnimation::Start(ModelAnimator* pAnimator)
{
    if (pAnimator)
        pAnimator->Play();
}

void CharacterAnimation::Select(ModelAnimator* pAnimator, const std::wstring& clip, bool playOnce)
{
    if (!pAnimator)
        return;
    pAnimator->SetAnimation(clip);
    pAnimator->SetPlayOnce(playOnce);
}
#else
void CharacterAnimation::Start(ModelAnimator* pAnimator) {}

void CharacterAnimation::Select(ModelAnimator* pAnimator, const std::wstring& clip, bool playOnce) {}
#endif

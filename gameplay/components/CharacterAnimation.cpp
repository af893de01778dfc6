/*
 * Forwards the character's clip choices and its playback start to a ModelAnimator; each call does
 * nothing when the animator pointer is null.
 */
#include "gameplay/components/CharacterAnimation.h"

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

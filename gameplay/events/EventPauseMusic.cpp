/*
 * Pauses or resumes all sounds through the sound manager, then runs the chain.
 */
#include "gameplay/events/EventPauseMusic.h"

#include "engine/sound/SoundManager.h"

void EventPauseMusic::Activate()
{
    Activation activation(*this);
    if (!activation)
        return;
    if (PauseMusic)
        SoundManager::GetInstance()->PauseAllSounds();
    else
        SoundManager::GetInstance()->ResumeAllSounds();
    RunChain(ChainEvent);
}

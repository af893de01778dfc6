/*
 * Restarts the sound of the referenced SoundComponent on a fresh channel at the component's
 * volume.
 */
#include "gameplay/events/EventPlaySound.h"

#include "engine/sound/SoundManager.h"

void EventPlaySound::Activate()
{
    if (!Sound.IsValid() || !Sound->GetSound())
        return;
    SoundComponent* pSound = Sound.Get();
    if (pSound->GetChannel().IsSet())
        pSound->GetChannel().Stop();
    SoundSystem* pSystem = SoundManager::GetInstance()->GetSystem();
    // Without a sound system, the old channel has already been stopped and nothing new plays.
    if (!pSystem)
        return;
    Channel channel;
    const SoundResult result = pSystem->PlaySound(pSound->GetSound(), nullptr, false, &channel);
    // Stored before the error check, whatever the result.
    pSound->SetChannel(channel);
    SoundManager::ErrorCheck(result);
    // A failed play leaves no channel to set a volume on.
    if (channel.IsSet())
        channel.SetVolume(pSound->GetVolume());
}

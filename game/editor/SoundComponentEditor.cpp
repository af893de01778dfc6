/*
 * Describes a sound component's seven fields as table rows, with the two distances drawn indented
 * and shown only while Is3D holds; a second list names the same keys in another order. Update
 * pauses the target's channel on the first call only.
 */
#include "game/editor/SoundComponentEditor.h"

// The distances are shown only for a 3D sound.
const SoundComponentEditor::Table SoundComponentEditor::Fields{
    {
        Field::Of<&SoundComponent::GetSoundAsset, &SoundComponent::SetSoundAsset>("SoundAsset"),
        Field::Of<&SoundComponent::GetIs3D, &SoundComponent::SetIs3D>("Is3D"),
        Field::Of<&SoundComponent::GetLoop, &SoundComponent::SetLoop>("Loop"),
        Field::Of<&SoundComponent::GetAutoPlay, &SoundComponent::SetAutoPlay>("autoPlay").Labelled("Auto Play"),
        Field::Of<&SoundComponent::GetVolume, &SoundComponent::SetVolume>("Volume"),
        Field::Of<&SoundComponent::GetMinDistance, &SoundComponent::SetMinDistance>("MinDist")
            .Labelled("Min distance")
            .ShownWhile<&SoundComponent::GetIs3D>()
            .Indented(30.0f),
        Field::Of<&SoundComponent::GetMaxDistance, &SoundComponent::SetMaxDistance>("MaxDist")
            .Labelled("Max distance")
            .ShownWhile<&SoundComponent::GetIs3D>()
            .Indented(30.0f),
    },
    {"SoundAsset", "Volume", "Loop", "autoPlay", "Is3D", "MinDist", "MaxDist"}};

void SoundComponentEditor::Update(const SceneContext&)
{
    if (m_PausedOnce)
        return;
    // The flag is set before the channel is checked, so a first call that finds no channel set
    // still ends all later pausing.
    m_PausedOnce = true;
    const Channel& channel = GetTarget()->GetChannel();
    if (channel.IsSet())
        channel.SetPaused(true);
}

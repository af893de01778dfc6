#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/audio/Channel.h"

#include <string>

class Sound;

// One sound made from a file: a 2D stream, or a 3D sound loaded whole that
// follows its object while it plays. With AutoPlay it starts when it is
// initialised; gameplay may play it again (the channel is then replaced).
class SoundComponent final : public BaseComponent
{
public:
    // Where a new 3D channel waits until its first update moves it.
    static constexpr float ParkedPosition = -999999.0f;

    SoundComponent() = default;
    ~SoundComponent() override;

    void Initialize(const SceneContext& context) override;
    void Update(const SceneContext& context) override;

    // Owned by the component; null when the file could not be opened.
    Sound* GetSound() const { return m_pSound; }
    const Channel& GetChannel() const { return m_Channel; }
    void SetChannel(const Channel& channel) { m_Channel = channel; }

    const std::wstring& GetSoundAsset() const { return m_SoundAsset; }
    void SetSoundAsset(const std::wstring& path) { m_SoundAsset = path; }
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume) { m_Volume = volume; }
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance) { m_MinDistance = distance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance) { m_MaxDistance = distance; }
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool GetAutoPlay() const { return m_AutoPlay; }
    void SetAutoPlay(bool autoPlay) { m_AutoPlay = autoPlay; }
    bool GetIs3D() const { return m_Is3D; }
    void SetIs3D(bool is3D) { m_Is3D = is3D; }

private:
    Sound* m_pSound = nullptr;
    Channel m_Channel;
    std::wstring m_SoundAsset;
    float m_Volume = 1.0f;
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 30.0f;
    bool m_Loop = false;
    bool m_AutoPlay = true;
    bool m_Is3D = false;
};

#include "engine/sound/SoundComponent.h"

#include "engine/core/FileReport.h"
#include "engine/core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundManager.h"
#include "platform/strings/WideString.h"

SoundComponent::~SoundComponent()
{
    // The channel is not stopped here: releasing the sound ends it.
    if (m_pSound)
        m_pSound->Release();
    m_pSound = nullptr;
}

void SoundComponent::Initialize(const SceneContext&)
{
    SoundSystem* pSystem = SoundManager::GetInstance()->GetSystem();
    if (!pSystem)
        return;
    const std::string path = NarrowBytes(m_SoundAsset);
    SoundResult result = SOUND_OK;
    {
        // Said once per level load, however many components use the file.
        FileReport report("sound", m_SoundAsset);
        if (m_Is3D)
        {
            result = pSystem->CreateSound(path.c_str(), SOUND_3D | SOUND_3D_LINEARROLLOFF, &m_pSound);
            // A missing file leaves no sound to set distances on.
            if (m_pSound)
                m_pSound->Set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
        }
        else
        {
            result = pSystem->CreateStream(path.c_str(), SOUND_DEFAULT, &m_pSound);
        }
        // A file that cannot be opened or decoded is no error worth a box: the
        // object stays silent, and the log says which file and why.
        if (!m_pSound)
        {
            Logger::LogWarning(L"SoundComponent::Initialize() > Cannot load the sound file '" + m_SoundAsset + L"': " +
                               SoundResultText(result));
            return;
        }
        report.Succeeded();
    }
    if (!SoundManager::ErrorCheck(result))
        return;
    if (!SoundManager::ErrorCheck(m_pSound->SetMode(m_Loop ? SOUND_LOOP_NORMAL : SOUND_LOOP_OFF)))
        return;
    if (m_AutoPlay && SoundManager::ErrorCheck(pSystem->PlaySound(m_pSound, nullptr, false, &m_Channel)) && m_Is3D)
    {
        const SoundVector parked{ParkedPosition, ParkedPosition, ParkedPosition};
        const SoundVector still{};
        SoundManager::ErrorCheck(m_Channel.Set3DAttributes(&parked, &still));
    }
    // Without AutoPlay there is no channel yet to set a volume on.
    if (m_Channel.IsSet())
        m_Channel.SetVolume(m_Volume);
}

void SoundComponent::Update(const SceneContext&)
{
    if (!m_Channel.IsSet() || !GetGameObject())
        return;
    bool playing = false;
    if (m_Channel.IsPlaying(&playing) != SOUND_OK || !m_Is3D || !playing)
        return;
    SoundManager::GetInstance();
    const XMFLOAT3& world = GetGameObject()->GetTransform()->GetWorldPosition();
    const SoundVector position{world.x, world.y, world.z};
    const SoundVector still{};
    SoundManager::ErrorCheck(m_Channel.Set3DAttributes(&position, &still));
}

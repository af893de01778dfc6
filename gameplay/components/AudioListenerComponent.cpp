/*
 * Copies its object's world position, forward and up to the sound system's listener 0 each frame,
 * with zero velocity. It does nothing when there is no sound system or no transform.
 */
#include "gameplay/components/AudioListenerComponent.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundManager.h"
#include "platform/audio/SoundSystem.h"

namespace
{
SoundVector ToSound(const XMFLOAT3& v) { return SoundVector{v.x, v.y, v.z}; }
}

void AudioListenerComponent::Update(const SceneContext& context)
{
    SoundSystem* pSystem = SoundManager::GetInstance()->GetSystem();
    const TransformComponent* pTransform = m_pGameObject->GetTransform();
    if (!pSystem || !pTransform)
        return;
    const SoundVector position = ToSound(pTransform->GetWorldPosition());
    // Value-initialised, so the listener's velocity is always reported as zero.
    const SoundVector velocity{};
    const SoundVector forward = ToSound(pTransform->GetForward());
    const SoundVector up = ToSound(pTransform->GetUp());
    // Not reported: a silent output has no listener to place.
    pSystem->Set3DListenerAttributes(0, &position, &velocity, &forward, &up);
}

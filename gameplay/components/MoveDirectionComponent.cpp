/*
 * Moves the object each frame by Movement times the elapsed seconds, working on its local
 * position.
 */
#include "gameplay/components/MoveDirectionComponent.h"

#include "engine/core/GameTimer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"

void MoveDirectionComponent::Update(const SceneContext& context)
{
    if (!m_pGameObject)
        return;
    // Example: Movement (2, 0, 0) with dt 0.5 adds 1 to x. With no timer, dt is 0 and the object
    // stays put.
    const float dt = context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    TransformComponent* pTransform = m_pGameObject->GetTransform();
    const XMFLOAT3& position = pTransform->GetPosition();
    pTransform->Translate(position.x + Movement.x * dt, position.y + Movement.y * dt, position.z + Movement.z * dt);
}

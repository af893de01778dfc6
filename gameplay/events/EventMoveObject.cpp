/*
 * Shifts its own object by MoveDistance, then runs the chain.
 */
#include "gameplay/events/EventMoveObject.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"

void EventMoveObject::Activate()
{
    Activation activation(*this);
    if (!activation)
        return;
    if (m_pGameObject)
    {
        TransformComponent* pTransform = m_pGameObject->GetTransform();
        const XMFLOAT3& position = pTransform->GetPosition();
        // Translate is given the summed position: (1,2,3) plus (0,5,0) yields (1,7,3).
        pTransform->Translate(position.x + MoveDistance.x, position.y + MoveDistance.y, position.z + MoveDistance.z);
    }
    RunChain(ChainEvent);
}

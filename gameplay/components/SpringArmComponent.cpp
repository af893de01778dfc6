#include "gameplay/components/SpringArmComponent.h"

#include "engine/app/GameScene.h"
#include "engine/physics/PhysxProxy.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

void SpringArmComponent::Update(const SceneContext& context)
{
    if (!Camera.IsValid())
        return;
    const TransformComponent* pOwn = m_pGameObject->GetTransform();
    const GameScene* pScene = m_pGameObject->GetScene();
    const PhysxProxy* pProxy = pScene ? pScene->GetPhysxProxy() : nullptr;

    float distance = Distance;
    if (pProxy)
    {
        const XMFLOAT3& origin = pOwn->GetWorldPosition();
        const XMFLOAT3& forward = pOwn->GetForward();
        PhysRaycastBuffer hit;
        PhysQueryFilterData filter;
        filter.flags = PhysQueryFlag::Static;
        if (pProxy->Raycast(PhysVec3{origin.x, origin.y, origin.z}, PhysVec3{-forward.x, -forward.y, -forward.z},
                            Distance, hit, PhysHitFlag::Default, filter) &&
            hit.hasBlock)
            distance = std::max(MinDistance, hit.block.distance);
    }
    Camera->Translate(0.0f, 0.0f, -distance);
}

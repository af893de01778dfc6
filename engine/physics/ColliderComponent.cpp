/*
 * Attaches a collider once to the rigid body on its own object and keeps its shape's geometry and
 * filter data in step with that body. The body, in turn, clears the collider's links through
 * OnBodyDestroyed when it goes away.
 */
#include "engine/physics/ColliderComponent.h"

#include "engine/physics/RigidBodyComponent.h"
#include "engine/scene/GameObject.h"
#include "platform/physics/PhysGeometry.h"
#include "platform/physics/PhysShape.h"

ColliderComponent::ColliderComponent() = default;

ColliderComponent::~ColliderComponent()
{
    // A collider deleted before its body (an editor-only one after loading)
    // leaves the body's list and takes its shape off the actor.
    if (m_pBody)
        m_pBody->RemoveCollider(this);
}

void ColliderComponent::PostInitialize(const SceneContext&)
{
    // The flag is set even when no body is found, so later calls do nothing until OnBodyDestroyed
    // resets it.
    if (m_IsAttached)
        return;
    m_IsAttached = true;
    RigidBodyComponent* pBody = m_pGameObject ? m_pGameObject->GetComponent<RigidBodyComponent>() : nullptr;
    if (!pBody)
        return;
    // The collider joins the body's list before its shape or the body's actor is made.
    pBody->AddCollider(this);
    if (pBody->GetActor())
        pBody->CreateShapeFor(this);
    else
        pBody->CreateActor();
    if (m_pShape)
    {
        m_pShape->SetSimulationFilterData(pBody->GetFilterData());
        m_pShape->SetQueryFilterData(pBody->GetFilterData());
    }
}

void ColliderComponent::SetGeometry(std::shared_ptr<PhysGeometry> geometry)
{
    m_pGeometry = std::move(geometry);
    if (m_pShape && m_pGeometry)
        m_pShape->SetGeometry(*m_pGeometry);
}

void ColliderComponent::OnBodyDestroyed()
{
    m_pShape = nullptr;
    m_pBody = nullptr;
    m_IsAttached = false;
}

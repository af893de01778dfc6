#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/physics/PhysTypes.h"

#include <memory>

struct PhysGeometry;
class PhysMaterial;
class PhysShape;
class RigidBodyComponent;

// One shape of the object's rigid body: a shared geometry, a material (not
// owned), an identity local pose and a trigger flag. Its PostInitialize
// attaches it to the object's RigidBodyComponent (exact type), creating the
// body's actor when it is the first. A collider that goes away takes its
// shape with it; a body that goes away leaves its colliders detached.
class ColliderComponent : public BaseComponent
{
public:
    ColliderComponent();
    ~ColliderComponent() override;

    void PostInitialize(const SceneContext& context) override;

    void SetGeometry(std::shared_ptr<PhysGeometry> geometry);
    const std::shared_ptr<PhysGeometry>& GetGeometry() const { return m_pGeometry; }
    void SetMaterial(const PhysMaterial* pMaterial) { m_pMaterial = pMaterial; }
    const PhysMaterial* GetMaterial() const { return m_pMaterial; }
    void SetTrigger(bool isTrigger) { m_IsTrigger = isTrigger; }
    bool IsTrigger() const { return m_IsTrigger; }
    const PhysTransform& GetLocalPose() const { return m_LocalPose; }
    PhysShape* GetShape() const { return m_pShape; }
    bool IsAttached() const { return m_IsAttached; }
    RigidBodyComponent* GetBody() const { return m_pBody; }

    // For the body.
    void SetShape(PhysShape* pShape) { m_pShape = pShape; }
    void SetBody(RigidBodyComponent* pBody) { m_pBody = pBody; }
    void OnBodyDestroyed();

private:
    std::shared_ptr<PhysGeometry> m_pGeometry;
    const PhysMaterial* m_pMaterial = nullptr;
    PhysTransform m_LocalPose{};
    PhysShape* m_pShape = nullptr;
    bool m_IsTrigger = false;
    bool m_IsAttached = false;
    RigidBodyComponent* m_pBody = nullptr;
};

#pragma once
#include "platform/physics/PhysGeometry.h"
#include "platform/physics/PhysMaterial.h"
#include "platform/physics/PhysObjectTag.h"
#include "platform/physics/PhysTypes.h"

#include <cstddef>
#include <string>
#include <vector>

class PhysScene;
class PhysShape;
class PhysD6Joint;
class PhysCapsuleController;
class btRigidBody;
class btCompoundShape;
class btCollisionShape;
class btCollisionObject;
class btDefaultMotionState;
struct PhysActorBody;

// A static, dynamic or kinematic rigid actor. Created outside any scene,
// added with PhysScene::AddActor, destroyed with Release.
// Dynamic actors have mass 1 (inertia from their simulation shapes) until
// SetMass says otherwise; damping defaults are linear 0, angular 0.05.
class PhysRigidActor final
{
public:
    static PhysRigidActor* CreateStatic(const PhysTransform& pose);
    static PhysRigidActor* CreateDynamic(const PhysTransform& pose);
    // Removes the actor from its scene, releases its shapes, and detaches its
    // joints (a joint left alive afterwards no longer constrains anything).
    void Release();

    bool IsStatic() const { return m_Static; }
    bool IsDynamic() const { return !m_Static; }
    bool IsKinematic() const { return m_Kinematic; }
    // Refused (report) on a static actor.
    void SetKinematic(bool kinematic);

    // Null (and a report) when the geometry is invalid, or a triangle mesh on
    // a dynamic actor that is not kinematic.
    PhysShape* CreateShape(const PhysGeometry& geometry, const PhysMaterial& material,
                           uint32_t flags = PhysShapeFlag::SimulationShape | PhysShapeFlag::SceneQueryShape |
                                            PhysShapeFlag::Visualization);
    void DetachShape(PhysShape* pShape);
    uint32_t GetNbShapes() const { return static_cast<uint32_t>(m_Shapes.size()); }
    const std::vector<PhysShape*>& GetShapes() const { return m_Shapes; }

    PhysTransform GetGlobalPose() const;
    void SetGlobalPose(const PhysTransform& pose, bool wake = true);
    // Kinematic only: the actor reaches the pose over the next step, pushing
    // what is in the way. GetKinematicTarget is true from the call until that
    // step is done.
    void SetKinematicTarget(const PhysTransform& pose);
    bool GetKinematicTarget(PhysTransform& pose) const;

    // Dynamic, non-kinematic actors only (false otherwise).
    bool AddForce(const PhysVec3& force, PhysForceMode mode = PhysForceMode::Force, bool wake = true);
    PhysVec3 GetLinearVelocity() const;
    void SetLinearVelocity(const PhysVec3& velocity, bool wake = true);
    PhysVec3 GetAngularVelocity() const;
    void SetAngularVelocity(const PhysVec3& velocity, bool wake = true);
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetLinearDamping() const;
    void SetLinearDamping(float damping);
    float GetAngularDamping() const;
    void SetAngularDamping(float damping);
    bool IsSleeping() const;
    void WakeUp();

    PhysScene* GetScene() const { return m_pScene; }
    void SetName(const char* name) { m_Name = name ? name : ""; }
    const char* GetName() const { return m_Name.c_str(); }
    void* userData = nullptr;

    // Layer internals.
    btRigidBody* Body() const { return m_pBody; }
    void OnShapeChanged();
    void ApplyMaterials();
    void OnShapeFilterChanged(PhysShape* pShape);
    void AttachJoint(PhysD6Joint* pJoint);
    void DetachJoint(PhysD6Joint* pJoint);
    const std::vector<PhysD6Joint*>& Joints() const { return m_Joints; }
    // Joins the scene; its objects enter the world at once, or when the
    // scene's add batch closes.
    void AddToWorld(PhysScene* pScene);
    void InsertIntoWorld();
    bool IsInWorld() const { return m_InWorld; }
    // Where the actor waits in its scene's add queue (a stale value when it
    // does not wait: the scene checks the entry).
    std::size_t PendingSlot() const { return m_PendingSlot; }
    void SetPendingSlot(std::size_t slot) { m_PendingSlot = slot; }
    // Asks for the memory that entering the world reads (a batch of
    // thousands is otherwise one cache miss after another).
    void PrefetchForInsert() const;
    void RemoveFromWorld();
    void SyncShapeObjects(const PhysTransform& pose);
    // Whether BeginStep and EndStep do anything: a kinematic body records
    // its motion, and shapes of their own follow the body.
    bool HasStepWork() const { return !m_Static && (m_Kinematic || m_HasShapeObjects); }
    void BeginStep();
    void EndStep(unsigned long long stepIndex);
    // Motion of a kinematic actor over the last step (a rider follows it).
    bool LastStepMotion(unsigned long long& stepIndex, PhysTransform& delta) const;
    PhysCapsuleController* controller = nullptr;
    const PhysFilterData& BodyFilterData() const;
    const PhysShape* BodyShape() const;

private:
    static PhysRigidActor* Create(bool isStatic, const PhysTransform& pose);
    PhysRigidActor(bool isStatic, const PhysTransform& pose);
    ~PhysRigidActor();
    PhysRigidActor(const PhysRigidActor&) = delete;
    PhysRigidActor& operator=(const PhysRigidActor&) = delete;

    void RebuildBody();
    void ApplyBodyFlags();
    // Shapes live in the actor's own block while its room is free.
    unsigned char* Block();
    PhysShape* NewShape(const PhysMaterial& material, uint32_t flags);
    void DestroyShape(PhysShape* pShape);

    bool m_Static;
    bool m_Kinematic = false;
    float m_Mass = 1.0f;
    PhysScene* m_pScene = nullptr;
    std::vector<PhysShape*> m_Shapes;
    std::vector<PhysD6Joint*> m_Joints;
    PhysObjectTag m_Tag;
    PhysActorBody* m_pParts = nullptr; // the body and its motion state, in the actor's block
    btRigidBody* m_pBody = nullptr;
    btDefaultMotionState* m_pMotionState = nullptr;
    btCompoundShape* m_pCompound = nullptr;
    bool m_InWorld = false;
    bool m_HasShapeObjects = false; // a trigger or query-only shape has an object of its own
    bool m_HasTarget = false;
    bool m_InlineShapeUsed = false;
    PhysTransform m_Target{};
    PhysTransform m_PrevPose{};
    PhysTransform m_StepDelta{};
    unsigned long long m_DeltaStep = 0;
    std::size_t m_PendingSlot = static_cast<std::size_t>(-1);
    std::string m_Name;
};

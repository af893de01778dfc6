/*
 * Implements rigid actors owning a Bullet body, their shapes and links to their joints. Create
 * places the actor, body, motion state and a slot for the first shape in one aligned block, and
 * Release tears them down in place. Shape and kinematic changes go through RebuildBody, which
 * takes the actor out of its world, reassembles the body shape and separate trigger or query
 * objects, reapplies mass, flags and materials, and puts it back. BeginStep and EndStep around
 * each step move the separate objects and record kinematic motion.
 */
#include "platform/physics/PhysRigidActor.h"

#include "platform/physics/PhysD6Joint.h"
#include "platform/physics/PhysErrors.h"
#include "platform/physics/PhysInternal.h"
#include "platform/physics/PhysScene.h"
#include "platform/physics/PhysShape.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <new>

namespace
{
bool IsIdentity(const PhysTransform& t)
{
    // Exact comparison: w = -1 or any tiny offset counts as not identity and takes the compound
    // path.
    return t.p.x == 0.0f && t.p.y == 0.0f && t.p.z == 0.0f && t.q.x == 0.0f && t.q.y == 0.0f && t.q.z == 0.0f &&
           t.q.w == 1.0f;
}

// The shape of a body without simulation shapes; it holds no state, so every
// such body shares it.
btCollisionShape* EmptyShape()
{
    static btEmptyShape shape;
    return &shape;
}
}

// The parts every actor has, placed in the actor's block.
struct PhysActorBody
{
    // motionState is declared before body, so it is constructed first and its address is valid
    // when the body receives it.
    PhysActorBody(const btTransform& pose, const btRigidBody::btRigidBodyConstructionInfo& info)
        : motionState(pose), body(WithMotionState(info, &motionState))
    {
    }
    static btRigidBody::btRigidBodyConstructionInfo WithMotionState(btRigidBody::btRigidBodyConstructionInfo info,
                                                                    btMotionState* pMotionState)
    {
        info.m_motionState = pMotionState;
        return info;
    }

    btDefaultMotionState motionState;
    btRigidBody body;
};

namespace
{
constexpr std::size_t AlignUp(std::size_t n, std::size_t alignment)
{
    // Rounds up to a multiple: AlignUp(13, 8) = (13 + 7) / 8 * 8 = 16.
    return (n + alignment - 1) / alignment * alignment;
}

// The actor, its body and motion state, and room for its first shape share
// one block: a level makes thousands of actors, nearly all with one shape.
constexpr std::size_t kPartsOffset = AlignUp(sizeof(PhysRigidActor), alignof(PhysActorBody));
constexpr std::size_t kShapeOffset = AlignUp(kPartsOffset + sizeof(PhysActorBody), alignof(PhysShape));
constexpr std::size_t kBlockSize = kShapeOffset + sizeof(PhysShape);
// The block is aligned for the strictest part, so each offset, a multiple of its part's alignment,
// lands correctly aligned.
constexpr std::align_val_t kBlockAlignment{
    std::max({alignof(PhysRigidActor), alignof(PhysActorBody), alignof(PhysShape)})};
}

PhysRigidActor* PhysRigidActor::Create(bool isStatic, const PhysTransform& pose)
{
    // Only raw memory is allocated here; if construction throws, the block is freed with the same
    // alignment and the exception passes on.
    void* pBlock = ::operator new(kBlockSize, kBlockAlignment);
    try
    {
        return new (pBlock) PhysRigidActor(isStatic, pose);
    }
    catch (...)
    {
        ::operator delete(pBlock, kBlockAlignment);
        throw;
    }
}

PhysRigidActor* PhysRigidActor::CreateStatic(const PhysTransform& pose) { return Create(true, pose); }

PhysRigidActor* PhysRigidActor::CreateDynamic(const PhysTransform& pose) { return Create(false, pose); }

unsigned char* PhysRigidActor::Block() { return reinterpret_cast<unsigned char*>(this); }

PhysShape* PhysRigidActor::NewShape(const PhysMaterial& material, uint32_t flags)
{
    // The inline slot holds one shape at a time; any shape made while it is taken comes from the
    // heap.
    if (m_InlineShapeUsed)
        return new PhysShape(this, material, flags);
    m_InlineShapeUsed = true;
    return new (Block() + kShapeOffset) PhysShape(this, material, flags);
}

void PhysRigidActor::DestroyShape(PhysShape* pShape)
{
    delete pShape->m_pOwnObject;
    pShape->m_pOwnObject = nullptr;
    // The address tells the allocation apart: the inline slot is destroyed in place and freed for
    // reuse, other shapes are deleted.
    if (reinterpret_cast<unsigned char*>(pShape) == Block() + kShapeOffset)
    {
        pShape->~PhysShape();
        m_InlineShapeUsed = false;
        return;
    }
    delete pShape;
}

PhysRigidActor::PhysRigidActor(bool isStatic, const PhysTransform& pose) : m_Static(isStatic), m_Tag{this, nullptr}
{
    // Static bodies get zero mass; the unit inertia and empty shape are placeholders that
    // ApplyBodyFlags and RebuildBody replace.
    btRigidBody::btRigidBodyConstructionInfo info(isStatic ? 0.0f : m_Mass, nullptr, EmptyShape(), btVector3(1, 1, 1));
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.05f;
    m_pParts = new (Block() + kPartsOffset) PhysActorBody(ToBt(pose), info);
    m_pMotionState = &m_pParts->motionState;
    m_pBody = &m_pParts->body;
    m_pBody->setUserPointer(&m_Tag);
    ApplyBodyFlags();
}

PhysRigidActor::~PhysRigidActor()
{
    // Shapes go first, then body and motion state in place, then the compound the body last used.
    for (PhysShape* pShape : m_Shapes)
        DestroyShape(pShape);
    m_pParts->~PhysActorBody();
    delete m_pCompound;
}

void PhysRigidActor::Release()
{
    if (m_pScene)
        m_pScene->RemoveActor(*this, true);
    // Each joint drops its constraint and actor pointer but is not deleted; its own Release frees
    // it.
    for (PhysD6Joint* pJoint : std::vector<PhysD6Joint*>(m_Joints))
        pJoint->OnActorReleased();
    m_Joints.clear();
    // The block start is kept before the destructor runs, then freed with its allocation
    // alignment.
    void* pBlock = this;
    this->~PhysRigidActor();
    ::operator delete(pBlock, kBlockAlignment);
}

void PhysRigidActor::SetKinematic(bool kinematic)
{
    if (m_Static)
    {
        PHYS_REPORT(PhysErrorCode::InvalidOperation, "actor: a static actor cannot be kinematic");
        return;
    }
    if (kinematic == m_Kinematic)
        return;
    for (PhysShape* pShape : m_Shapes)
    {
        // Only the switch to dynamic is refused while a triangle-mesh shape exists, and nothing
        // changes then.
        if (!kinematic && pShape->GetGeometry().type == PhysGeometryType::TriangleMesh)
        {
            PHYS_REPORT(PhysErrorCode::InvalidOperation,
                        "actor: an actor with a triangle-mesh shape must stay kinematic");
            return;
        }
    }
    m_Kinematic = kinematic;
    m_HasTarget = false;
    RebuildBody();
}

void PhysRigidActor::ApplyBodyFlags()
{
    // Mass first: a zero mass marks the body static, which the flags below undo
    // for a kinematic one.
    if (m_Static || m_Kinematic)
    {
        m_pBody->setMassProps(0.0f, btVector3(0, 0, 0));
        m_pBody->setLinearVelocity(btVector3(0, 0, 0));
        m_pBody->setAngularVelocity(btVector3(0, 0, 0));
    }
    else
    {
        // Inertia defaults to the mass on each axis, and is computed from the shape only when it
        // is neither the shared empty shape nor concave.
        btVector3 inertia(m_Mass, m_Mass, m_Mass);
        btCollisionShape* pShape = m_pBody->getCollisionShape();
        if (pShape != EmptyShape() && !pShape->isConcave())
            pShape->calculateLocalInertia(m_Mass, inertia);
        m_pBody->setMassProps(m_Mass, inertia);
    }
    m_pBody->updateInertiaTensor();

    // Both motion-type flags are cleared before one is set, so no stale flag survives a switch.
    int flags =
        m_pBody->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (m_Static)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    else if (m_Kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    m_pBody->setCollisionFlags(flags);

    // A kinematic body never sleeps, so targets always move it; a dynamic one is woken; a static
    // one's state is left alone.
    if (m_Kinematic)
        m_pBody->forceActivationState(DISABLE_DEACTIVATION);
    else if (!m_Static)
        m_pBody->forceActivationState(ACTIVE_TAG);
}

PhysShape* PhysRigidActor::CreateShape(const PhysGeometry& geometry, const PhysMaterial& material, uint32_t flags)
{
    if ((flags & PhysShapeFlag::SimulationShape) && (flags & PhysShapeFlag::TriggerShape))
    {
        PHYS_REPORT(PhysErrorCode::InvalidParameter, "shape: simulation and trigger flags are exclusive");
        return nullptr;
    }
    PhysShape* pShape = NewShape(material, flags);
    // A failed build destroys the shape again, freeing the inline slot if it took it.
    if (!pShape->BuildBulletShape(geometry))
    {
        DestroyShape(pShape);
        return nullptr;
    }
    m_Shapes.push_back(pShape);
    RebuildBody();
    return pShape;
}

void PhysRigidActor::DetachShape(PhysShape* pShape)
{
    auto it = std::find(m_Shapes.begin(), m_Shapes.end(), pShape);
    if (it == m_Shapes.end())
        return;
    // RemoveFromWorld clears m_pScene, so the scene is kept here for re-adding; it runs before the
    // erase because it walks m_Shapes to pull this shape's own object out of the world.
    PhysScene* pScene = m_pScene;
    if (pScene)
        RemoveFromWorld();
    m_Shapes.erase(it);
    if (pScene)
        pScene->ForgetShape(pShape);
    DestroyShape(pShape);
    // With m_pScene null, RebuildBody leaves the world alone; the actor is re-added once below.
    RebuildBody();
    if (pScene)
        AddToWorld(pScene);
}

const PhysShape* PhysRigidActor::BodyShape() const
{
    // The first simulation shape stands for the body: its material and filter data become the
    // body's, matching the first shape RebuildBody picks.
    for (const PhysShape* pShape : m_Shapes)
        if (pShape->GetFlags() & PhysShapeFlag::SimulationShape)
            return pShape;
    return nullptr;
}

const PhysFilterData& PhysRigidActor::BodyFilterData() const
{
    // A function-local static, so the returned reference stays valid for actors without simulation
    // shapes.
    static const PhysFilterData none{};
    const PhysShape* pShape = BodyShape();
    return pShape ? pShape->GetSimulationFilterData() : none;
}

void PhysRigidActor::OnShapeChanged() { RebuildBody(); }

void PhysRigidActor::ApplyMaterials()
{
    if (const PhysShape* pShape = BodyShape())
    {
        m_pBody->setFriction(pShape->GetMaterial().GetStaticFriction());
        m_pBody->setRestitution(pShape->GetMaterial().GetRestitution());
    }
    for (PhysShape* pShape : m_Shapes)
    {
        if (pShape->m_pOwnObject)
        {
            pShape->m_pOwnObject->setFriction(pShape->GetMaterial().GetStaticFriction());
            pShape->m_pOwnObject->setRestitution(pShape->GetMaterial().GetRestitution());
        }
    }
}

void PhysRigidActor::OnShapeFilterChanged(PhysShape* pShape)
{
    if (!m_pScene)
        return;
    // A separate object is refiltered itself; among simulation shapes only the body shape's filter
    // counts, so changes to the others refilter nothing.
    if (pShape->m_pOwnObject)
        m_pScene->Refilter(pShape->m_pOwnObject);
    else if (pShape == BodyShape())
        m_pScene->Refilter(m_pBody);
}

// Simulation shapes share the body: one shape at identity is used directly
// (the common case, and the cheapest), several become a compound. Trigger
// and query-only shapes get objects of their own that follow the actor.
void PhysRigidActor::RebuildBody()
{
    PhysScene* pScene = m_pScene;
    // Leaving the world first lets RemoveFromWorld take out the shape objects that may be deleted
    // or reset below.
    if (pScene)
        RemoveFromWorld();

    int simulation = 0;
    PhysShape* pFirst = nullptr;
    // simulation++ == 0 holds only for the first match, so pFirst is the first simulation shape
    // and simulation ends as their count.
    for (PhysShape* pShape : m_Shapes)
        if ((pShape->GetFlags() & PhysShapeFlag::SimulationShape) && simulation++ == 0)
            pFirst = pShape;

    btCollisionShape* pBodyShape = EmptyShape();
    btCompoundShape* pOldCompound = m_pCompound;
    m_pCompound = nullptr;
    // Example: one simulation shape at identity becomes the body's shape itself; that shape at any
    // other local pose, or two shapes, become a compound.
    if (simulation == 1 && IsIdentity(pFirst->GetLocalPose()))
    {
        pBodyShape = pFirst->BulletShape();
    }
    else if (simulation > 0)
    {
        // true enables the compound's dynamic AABB tree; simulation presizes its child list.
        m_pCompound = new btCompoundShape(true, simulation);
        for (PhysShape* pShape : m_Shapes)
            if (pShape->GetFlags() & PhysShapeFlag::SimulationShape)
                m_pCompound->addChildShape(ToBt(pShape->GetLocalPose()), pShape->BulletShape());
        pBodyShape = m_pCompound;
    }
    m_pBody->setCollisionShape(pBodyShape);
    // Deleted only after the body points at the replacement.
    delete pOldCompound;
    // Mass and inertia depend on the new body shape, so they are recomputed here.
    ApplyBodyFlags();

    const btTransform pose = m_pBody->getWorldTransform();
    m_HasShapeObjects = false;
    for (PhysShape* pShape : m_Shapes)
    {
        const bool separate = !(pShape->GetFlags() & PhysShapeFlag::SimulationShape);
        if (!separate)
        {
            // A shape that became a simulation shape loses its separate object.
            delete pShape->m_pOwnObject;
            pShape->m_pOwnObject = nullptr;
            continue;
        }
        m_HasShapeObjects = true;
        if (!pShape->m_pOwnObject)
            pShape->m_pOwnObject = new btCollisionObject();
        btCollisionObject* pObject = pShape->m_pOwnObject;
        pObject->setCollisionShape(pShape->BulletShape());
        pObject->setUserPointer(&pShape->m_Tag);
        // Separate objects never get contact response; they are static with a static actor,
        // otherwise kinematic and never sleeping.
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= m_Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        pObject->setCollisionFlags(flags);
        if (!m_Static)
            pObject->forceActivationState(DISABLE_DEACTIVATION);
        pObject->setWorldTransform(pose * ToBt(pShape->GetLocalPose()));
    }
    ApplyMaterials();

    if (pScene)
        AddToWorld(pScene);
}

void PhysRigidActor::PrefetchForInsert() const
{
    const char* pBlock = reinterpret_cast<const char*>(this);
    // Touches the actor and its body parts in 64-byte steps, stopping before the inline shape
    // slot.
    for (std::size_t offset = 0; offset < kShapeOffset; offset += 64)
        __builtin_prefetch(pBlock + offset);
}

void PhysRigidActor::AddToWorld(PhysScene* pScene)
{
    m_pScene = pScene;
    pScene->MarkStepListDirty();
    if (pScene->IsBatching())
    {
        // While the scene batches, the actor is queued and stays out of the world, with m_InWorld
        // still false.
        pScene->QueueForWorld(this);
        return;
    }
    InsertIntoWorld();
}

void PhysRigidActor::InsertIntoWorld()
{
    if (!m_pScene || m_InWorld)
        return;
    btDiscreteDynamicsWorld* pWorld = m_pScene->World();
    // Group and mask -1 set every bit, so Bullet's own group test passes against any object added
    // the same way.
    pWorld->addRigidBody(m_pBody, -1, -1);
    for (PhysShape* pShape : m_Shapes)
        if (pShape->m_pOwnObject)
            pWorld->addCollisionObject(pShape->m_pOwnObject, -1, -1);
    m_InWorld = true;
    for (PhysD6Joint* pJoint : m_Joints)
        pJoint->AddToWorld();
}

void PhysRigidActor::RemoveFromWorld()
{
    if (!m_pScene)
        return;
    m_pScene->MarkStepListDirty();
    // A joint made while the actor waited for its batch is in the world already.
    for (PhysD6Joint* pJoint : m_Joints)
        pJoint->RemoveFromWorld();
    // Only inserted objects are removed; a queued actor skips this but still loses its scene.
    if (m_InWorld)
    {
        btDiscreteDynamicsWorld* pWorld = m_pScene->World();
        for (PhysShape* pShape : m_Shapes)
            if (pShape->m_pOwnObject)
                pWorld->removeCollisionObject(pShape->m_pOwnObject);
        pWorld->removeRigidBody(m_pBody);
    }
    m_InWorld = false;
    m_pScene = nullptr;
}

PhysTransform PhysRigidActor::GetGlobalPose() const { return FromBt(m_pBody->getWorldTransform()); }

void PhysRigidActor::SyncShapeObjects(const PhysTransform& pose)
{
    const btTransform t = ToBt(pose);
    for (PhysShape* pShape : m_Shapes)
    {
        if (!pShape->m_pOwnObject)
            continue;
        pShape->m_pOwnObject->setWorldTransform(t * ToBt(pShape->GetLocalPose()));
        if (m_InWorld)
            m_pScene->World()->updateSingleAabb(pShape->m_pOwnObject);
    }
}

void PhysRigidActor::SetGlobalPose(const PhysTransform& pose, bool wake)
{
    const btTransform t = ToBt(pose);
    // Body, interpolation transform and motion state are all set so none carries the old pose into
    // the next step.
    m_pBody->setWorldTransform(t);
    m_pBody->setInterpolationWorldTransform(t);
    m_pMotionState->setWorldTransform(t);
    m_HasTarget = false;
    if (m_InWorld)
        m_pScene->World()->updateSingleAabb(m_pBody);
    SyncShapeObjects(pose);
    if (wake && !m_Static)
        m_pBody->activate(true);
}

void PhysRigidActor::SetKinematicTarget(const PhysTransform& pose)
{
    if (!m_Kinematic)
    {
        PHYS_REPORT(PhysErrorCode::InvalidOperation, "actor: kinematic target on an actor that is not kinematic");
        return;
    }
    m_Target = pose;
    m_HasTarget = true;
    // The world reads the motion state at the next step and derives the
    // velocity that pushes bodies in the way.
    m_pMotionState->setWorldTransform(ToBt(pose));
}

bool PhysRigidActor::GetKinematicTarget(PhysTransform& pose) const
{
    if (!m_Kinematic || !m_HasTarget)
        return false;
    pose = m_Target;
    return true;
}

bool PhysRigidActor::AddForce(const PhysVec3& force, PhysForceMode mode, bool wake)
{
    if (m_Static || m_Kinematic)
    {
        PHYS_REPORT(PhysErrorCode::InvalidOperation, "actor: force on a static or kinematic actor");
        return false;
    }
    const btVector3 f = ToBt(force);
    switch (mode)
    {
    // Force accumulates for the next step, Impulse changes momentum at once, VelocityChange
    // ignores mass, and Acceleration is scaled by mass into a force.
    case PhysForceMode::Force: m_pBody->applyCentralForce(f); break;
    case PhysForceMode::Impulse: m_pBody->applyCentralImpulse(f); break;
    case PhysForceMode::VelocityChange: m_pBody->setLinearVelocity(m_pBody->getLinearVelocity() + f); break;
    case PhysForceMode::Acceleration: m_pBody->applyCentralForce(f * m_Mass); break;
    }
    if (wake)
        m_pBody->activate(true);
    return true;
}

PhysVec3 PhysRigidActor::GetLinearVelocity() const { return FromBt(m_pBody->getLinearVelocity()); }

void PhysRigidActor::SetLinearVelocity(const PhysVec3& velocity, bool wake)
{
    // Unlike AddForce, a static or kinematic actor is ignored here without a report.
    if (m_Static || m_Kinematic)
        return;
    m_pBody->setLinearVelocity(ToBt(velocity));
    if (wake)
        m_pBody->activate(true);
}

PhysVec3 PhysRigidActor::GetAngularVelocity() const { return FromBt(m_pBody->getAngularVelocity()); }

void PhysRigidActor::SetAngularVelocity(const PhysVec3& velocity, bool wake)
{
    if (m_Static || m_Kinematic)
        return;
    m_pBody->setAngularVelocity(ToBt(velocity));
    if (wake)
        m_pBody->activate(true);
}

void PhysRigidActor::SetMass(float mass)
{
    // !(mass > 0) also refuses NaN along with zero and negative values.
    if (!(mass > 0.0f))
    {
        PHYS_REPORT(PhysErrorCode::InvalidParameter, "actor: mass must be positive");
        return;
    }
    m_Mass = mass;
    // A kinematic actor stores the mass but its body keeps zero mass until it turns dynamic; a
    // static actor only stores it.
    if (!m_Static)
        ApplyBodyFlags();
}

float PhysRigidActor::GetLinearDamping() const { return m_pBody->getLinearDamping(); }

void PhysRigidActor::SetLinearDamping(float damping) { m_pBody->setDamping(damping, m_pBody->getAngularDamping()); }

float PhysRigidActor::GetAngularDamping() const { return m_pBody->getAngularDamping(); }

void PhysRigidActor::SetAngularDamping(float damping) { m_pBody->setDamping(m_pBody->getLinearDamping(), damping); }

bool PhysRigidActor::IsSleeping() const { return m_pBody->getActivationState() == ISLAND_SLEEPING; }

void PhysRigidActor::WakeUp()
{
    if (!m_Static)
        m_pBody->activate(true);
}

void PhysRigidActor::AttachJoint(PhysD6Joint* pJoint) { m_Joints.push_back(pJoint); }

void PhysRigidActor::DetachJoint(PhysD6Joint* pJoint)
{
    m_Joints.erase(std::remove(m_Joints.begin(), m_Joints.end(), pJoint), m_Joints.end());
}

void PhysRigidActor::BeginStep()
{
    if (m_Static)
        return;
    if (m_Kinematic)
    {
        // The pre-step pose feeds EndStep's delta, and separate objects jump ahead to the target,
        // or stay put without one.
        m_PrevPose = FromBt(m_pBody->getWorldTransform());
        SyncShapeObjects(m_HasTarget ? m_Target : m_PrevPose);
    }
}

void PhysRigidActor::EndStep(unsigned long long stepIndex)
{
    if (m_Static)
        return;
    const btTransform now = m_pBody->getWorldTransform();
    if (m_Kinematic)
    {
        // World-space motion from the previous pose: from x = 1 to x = 3 with no rotation gives a
        // delta at x = 2.
        m_StepDelta = FromBt(now * ToBt(m_PrevPose).inverse());
        m_DeltaStep = stepIndex;
        m_HasTarget = false;
    }
    SyncShapeObjects(FromBt(now));
}

bool PhysRigidActor::LastStepMotion(unsigned long long& stepIndex, PhysTransform& delta) const
{
    // A zero m_DeltaStep means nothing was recorded, so a step numbered 0 is never reported.
    if (!m_Kinematic || m_DeltaStep == 0)
        return false;
    stepIndex = m_DeltaStep;
    delta = m_StepDelta;
    return true;
}

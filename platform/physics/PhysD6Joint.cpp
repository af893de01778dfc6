/*
 * Ties one dynamic actor to the world with a Bullet 6-DOF spring constraint whose six axes are
 * each locked or free. Create stores both frames, builds the constraint, registers the joint with
 * the actor and enters the world when the actor already has a scene. Motion changes either rewrite
 * the limits or, when the wanted rotation order changes, rebuild the constraint. After the actor's
 * release, OnActorReleased has dropped the constraint and actor pointer, so Release only frees the
 * joint.
 */
#include "platform/physics/PhysD6Joint.h"

#include "platform/physics/PhysErrors.h"
#include "platform/physics/PhysInternal.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysScene.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

PhysD6Joint* PhysD6Joint::Create(PhysRigidActor* pActor0, const PhysTransform& frame0, PhysRigidActor* pActor1,
                                 const PhysTransform& frame1)
{
    if (pActor0 || !pActor1 || pActor1->IsStatic())
    {
        PHYS_REPORT(PhysErrorCode::InvalidParameter, "joint: needs the world and one dynamic actor");
        return nullptr;
    }
    auto* pJoint = new PhysD6Joint();
    pJoint->m_pActor = pActor1;
    pJoint->m_Frame0 = frame0;
    pJoint->m_Frame1 = frame1;
    pJoint->Build();
    // The actor keeps the joint so it can add, remove or orphan it as the actor enters or leaves
    // the world or is released.
    pActor1->AttachJoint(pJoint);
    if (pActor1->GetScene())
        pJoint->AddToWorld();
    return pJoint;
}

PhysD6Joint::~PhysD6Joint() { delete m_pConstraint; }

void PhysD6Joint::Release()
{
    RemoveFromWorld();
    if (m_pActor)
        m_pActor->DetachJoint(this);
    delete this;
}

// Bullet's 6-DOF constraint decomposes rotations in a fixed order and loses
// its locks when the middle axis of that order turns freely past 90 degrees,
// so a locked angular axis is put in the middle whenever there is one.
int PhysD6Joint::WantedOrder() const
{
    const bool lockX = m_Motion[static_cast<int>(PhysD6Axis::Twist)] == PhysD6Motion::Locked;
    const bool lockY = m_Motion[static_cast<int>(PhysD6Axis::Swing1)] == PhysD6Motion::Locked;
    const bool lockZ = m_Motion[static_cast<int>(PhysD6Axis::Swing2)] == PhysD6Motion::Locked;
    // Example: only Twist locked gives RO_YXZ, with X in the middle; with Swing1 locked, Y stays
    // in the middle whatever else is locked.
    if (lockY)
        return RO_XYZ;
    if (lockX)
        return RO_YXZ;
    if (lockZ)
        return RO_XZY;
    return RO_XYZ;
}

void PhysD6Joint::Build()
{
    // Read before RemoveFromWorld clears the flag, so the rebuilt constraint re-enters the world
    // only if the old one was there.
    const bool wasInWorld = m_InWorld;
    RemoveFromWorld();
    delete m_pConstraint;
    m_Order = WantedOrder();
    m_pConstraint =
        new btGeneric6DofSpring2Constraint(*m_pActor->Body(), ToBt(m_Frame1), static_cast<RotateOrder>(m_Order));
    // The one-body constructor derives the world-side frame from the body's current pose;
    // setFrames replaces it with frame0.
    m_pConstraint->setFrames(ToBt(m_Frame0), ToBt(m_Frame1));
    ApplyLimits();
    if (wasInWorld)
        AddToWorld();
}

void PhysD6Joint::ApplyLimits()
{
    auto range = [&](PhysD6Axis axis, btScalar& lo, btScalar& hi)
    {
        const bool locked = m_Motion[static_cast<int>(axis)] == PhysD6Motion::Locked;
        lo = locked ? 0.0f : 1.0f; // lower above upper frees the axis
        hi = locked ? 0.0f : -1.0f;
    };
    btVector3 lo, hi;
    range(PhysD6Axis::X, lo[0], hi[0]);
    range(PhysD6Axis::Y, lo[1], hi[1]);
    range(PhysD6Axis::Z, lo[2], hi[2]);
    m_pConstraint->setLinearLowerLimit(lo);
    m_pConstraint->setLinearUpperLimit(hi);
    range(PhysD6Axis::Twist, lo[0], hi[0]);
    range(PhysD6Axis::Swing1, lo[1], hi[1]);
    range(PhysD6Axis::Swing2, lo[2], hi[2]);
    m_pConstraint->setAngularLowerLimit(lo);
    m_pConstraint->setAngularUpperLimit(hi);
}

void PhysD6Joint::SetMotion(PhysD6Axis axis, PhysD6Motion motion)
{
    m_Motion[static_cast<int>(axis)] = motion;
    if (!m_pActor)
        return;
    // Only a change of rotation order needs a new constraint; otherwise the limits are rewritten
    // on the existing one.
    if (WantedOrder() != m_Order)
        Build();
    else
        ApplyLimits();
    // Woken so a sleeping body reacts to the new limits.
    m_pActor->WakeUp();
}

void PhysD6Joint::SetLocalPose(int actorIndex, const PhysTransform& pose)
{
    (actorIndex == 0 ? m_Frame0 : m_Frame1) = pose;
    if (m_pConstraint)
        m_pConstraint->setFrames(ToBt(m_Frame0), ToBt(m_Frame1));
}

void PhysD6Joint::AddToWorld()
{
    // Does nothing when already added, orphaned, without a scene or without a constraint, so
    // repeated calls are harmless.
    if (m_InWorld || !m_pActor || !m_pActor->GetScene() || !m_pConstraint)
        return;
    m_pActor->GetScene()->World()->addConstraint(m_pConstraint, true);
    m_InWorld = true;
}

void PhysD6Joint::RemoveFromWorld()
{
    if (!m_InWorld)
        return;
    if (m_pActor && m_pActor->GetScene())
        m_pActor->GetScene()->World()->removeConstraint(m_pConstraint);
    m_InWorld = false;
}

void PhysD6Joint::OnActorReleased()
{
    // Taken out of the world before deletion, so the world never holds a freed constraint.
    RemoveFromWorld();
    delete m_pConstraint;
    m_pConstraint = nullptr;
    m_pActor = nullptr;
}

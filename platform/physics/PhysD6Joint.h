#pragma once
#include "platform/physics/PhysTypes.h"

class PhysRigidActor;
class btGeneric6DofSpring2Constraint;

enum class PhysD6Axis
{
    X,
    Y,
    Z,
    Twist,  // rotation about the joint frame's X
    Swing1, // about Y
    Swing2, // about Z
};

enum class PhysD6Motion
{
    Locked,
    Free,
};

// Joint between the world and one dynamic actor that locks or frees each of
// the six axes of the joint frame. Every axis starts locked.
class PhysD6Joint final
{
public:
    // actor0 must be null (the world); frame0 is the world-side frame, frame1
    // the actor-side frame. Null (and a report) without a dynamic actor1.
    static PhysD6Joint* Create(PhysRigidActor* pActor0, const PhysTransform& frame0, PhysRigidActor* pActor1,
                               const PhysTransform& frame1);
    void Release();

    void SetMotion(PhysD6Axis axis, PhysD6Motion motion);
    PhysD6Motion GetMotion(PhysD6Axis axis) const { return m_Motion[static_cast<int>(axis)]; }
    // index 0: world side, 1: actor side.
    void SetLocalPose(int actorIndex, const PhysTransform& pose);
    PhysTransform GetLocalPose(int actorIndex) const { return actorIndex == 0 ? m_Frame0 : m_Frame1; }
    // Null once the actor was released.
    PhysRigidActor* GetActor() const { return m_pActor; }

    // Layer internals.
    void AddToWorld();
    void RemoveFromWorld();
    void OnActorReleased();

private:
    PhysD6Joint() = default;
    ~PhysD6Joint();
    void Build();
    void ApplyLimits();
    int WantedOrder() const;

    PhysRigidActor* m_pActor = nullptr;
    PhysTransform m_Frame0{};
    PhysTransform m_Frame1{};
    PhysD6Motion m_Motion[6] = {PhysD6Motion::Locked, PhysD6Motion::Locked, PhysD6Motion::Locked,
                                PhysD6Motion::Locked, PhysD6Motion::Locked, PhysD6Motion::Locked};
    btGeneric6DofSpring2Constraint* m_pConstraint = nullptr;
    int m_Order = -1;
    bool m_InWorld = false;
};

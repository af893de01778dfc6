#pragma once
#include "platform/physics/PhysControllerTypes.h"

#include <memory>
#include <vector>

class PhysControllerManager;
class PhysRigidActor;
class btVector3;
struct PhysControllerWork;
struct PhysMoveFrame;
struct PhysMoveResult;

// An upright capsule moved by displacements: collide and slide with an up
// pass (the wished rise plus the step offset), a side pass (slide along what
// is hit, at most four times) and a down pass (undo the step, descend, snap
// to the ground while walking). Slopes steeper than the slope limit are not
// climbed, and steps higher than the step offset are walls. Sweeps use the
// capsule grown by the contact offset. The controller owns a kinematic
// capsule actor that follows it, so it pushes bodies and fires triggers
// during the scene's step. Standing on a kinematic actor carries it along.
// Only +Y is supported as the up direction.
class PhysCapsuleController final
{
public:
    // Returns the PhysControllerCollisionFlag bits of this move.
    uint8_t Move(const PhysVec3& displacement, float minDistance, float elapsedTime,
                 const PhysControllerFilters& filters, const void* pObstacles = nullptr);

    PhysExtendedVec3 GetPosition() const; // the capsule's centre
    bool SetPosition(const PhysExtendedVec3& position);
    PhysExtendedVec3 GetFootPosition() const;
    PhysRigidActor* GetActor() const { return m_pActor; }

    float GetRadius() const { return m_Radius; }
    bool SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    bool SetHeight(float height);
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset) { m_StepOffset = offset < 0.0f ? 0.0f : offset; }
    float GetSlopeLimit() const { return m_SlopeLimit; }
    float GetContactOffset() const { return m_ContactOffset; }
    PhysVec3 GetUpDirection() const { return PhysVec3{0.0f, 1.0f, 0.0f}; }
    uint8_t GetCollisionFlags() const { return m_Flags; }
    bool IsGrounded() const { return m_Grounded; }
    void InvalidateCache() {}
    void* GetUserData() const { return m_pUserData; }
    void SetUserData(void* pUserData) { m_pUserData = pUserData; }

    void Release();

private:
    friend class PhysControllerManager;
    friend struct PhysControllerWork;
    PhysCapsuleController();
    ~PhysCapsuleController();
    bool Initialize(PhysControllerManager* pManager, const PhysCapsuleControllerDesc& desc);
    void RebuildShapes();
    void SyncActor(bool teleport);
    // The sections of a move: ride what the capsule stood on, then per
    // attempt up (returns the rise beyond the wished one), side and down,
    // then report the settled move's hits.
    void RideGround(btVector3& position);
    float MoveUp(const PhysMoveFrame& frame, float step, PhysMoveResult& result);
    void MoveSide(const PhysMoveFrame& frame, float step, PhysMoveResult& result);
    void MoveDown(const PhysMoveFrame& frame, float step, float raised, PhysMoveResult& result);
    void ReportHits();

    PhysControllerManager* m_pManager = nullptr;
    PhysRigidActor* m_pActor = nullptr;
    std::unique_ptr<PhysControllerWork> m_pWork;
    double m_Position[3] = {0.0, 0.0, 0.0};
    float m_Radius = 0.0f;
    float m_Height = 0.0f;
    float m_StepOffset = 0.0f;
    float m_SlopeLimit = 0.0f;
    float m_ContactOffset = 0.0f;
    PhysUserControllerHitReport* m_pReport = nullptr;
    PhysControllerBehaviorCallback* m_pBehavior = nullptr;
    void* m_pUserData = nullptr;
    uint8_t m_Flags = 0;
    bool m_Grounded = false;
    PhysRigidActor* m_pGround = nullptr;
    unsigned long long m_LastRideStep = 0;
};

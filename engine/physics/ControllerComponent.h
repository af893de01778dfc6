#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/math/XMath.h"
#include "platform/physics/PhysControllerTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PhysCapsuleController;
class PhysMaterial;
class TransformComponent;

// The object's capsule character controller. Move sweeps by the ignore
// groups, keeps the last move's collision flags (down only when a hit was
// walkable ground), and raises collision enter/exit on both objects for the
// objects it starts or stops touching, from inside the move.
class ControllerComponent final : public BaseComponent,
                                  public PhysUserControllerHitReport,
                                  public PhysControllerBehaviorCallback
{
public:
    ControllerComponent(std::wstring name, PhysCapsuleClimbingMode climbingMode, float radius, float height);
    ~ControllerComponent() override;

    void Initialize(const SceneContext& context) override;
    void Move(const XMFLOAT3& displacement, float minDistance = 0.0f);

    void SetCollisionGroup(uint32_t groups);
    void SetCollisionIgnoreGroups(uint32_t ignoreGroups);
    uint8_t GetCollisionFlags() const { return m_LastCollisionFlags; }
    PhysCapsuleController* GetController() const { return m_pController; }
    const PhysFilterData& GetFilterData() const { return m_FilterData; }
    uint32_t GetIgnoreGroups() const { return m_FilterData.word1; }

    // The transform's push (the capsule's centre) and read-back.
    void PushPosition(const XMFLOAT3& worldPosition);
    XMFLOAT3 GetControllerPosition() const;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    void SetStepOffset(float stepOffset) { m_StepOffset = stepOffset; }
    float GetStepOffset() const { return m_StepOffset; }
    void SetName(const std::wstring& name) { m_Name = name; }
    const std::wstring& GetName() const { return m_Name; }
    void SetMaterial(const PhysMaterial* pMaterial) { m_pMaterial = pMaterial; }
    // Objects touched by the previous moves (in sorted order).
    std::vector<GameObject*> GetTouching() const;

    void OnShapeHit(const PhysControllerShapeHit& hit) override;
    void OnControllerHit(const PhysControllersHit& hit) override;
    void OnObstacleHit() override {}
    uint32_t GetBehaviorFlags(const PhysShape& shape, const PhysRigidActor& actor) override;
    uint32_t GetBehaviorFlags(const PhysCapsuleController& controller) override;

private:
    // A touched object with the handle that tells whether it still lives.
    struct Touched
    {
        GameObject* pObject;
        const void* pHandle;
        bool operator<(const Touched& other) const { return pObject < other.pObject; }
        bool operator==(const Touched& other) const { return pObject == other.pObject; }
    };

    void ApplyFilterToShapes();
    void RecordHit(GameObject* pOther, const PhysContactPairPoint& record);
    void RaiseEnterAndExit();

    float m_Radius;
    float m_Height;
    std::wstring m_Name;
    std::string m_ActorName;
    float m_StepOffset = 0.1f;
    PhysCapsuleController* m_pController = nullptr;
    PhysCapsuleClimbingMode m_ClimbingMode;
    const PhysMaterial* m_pMaterial = nullptr;
    uint8_t m_LastCollisionFlags = 0;
    PhysFilterData m_FilterData{1, 0, 0, 0};
    std::vector<Touched> m_Hits;
    std::map<GameObject*, PhysContactPairPoint> m_ContactRecords;
    std::vector<Touched> m_Touching;
    bool m_GroundedByHit = false;
    float m_VerticalFactor = 0.0f;
    bool m_MoveErrorShown = false;
};

#pragma once
#include "platform/physics/PhysSimulationEventCallback.h"
#include "platform/physics/PhysTypes.h"

#include <vector>

class GameScene;
class PhysScene;
class PhysControllerManager;
struct SceneContext;

// One per game scene: owns the scene's physics world and controller
// manager, steps the world with the scene timer's elapsed time, and turns
// contact and trigger reports into the components' collision and trigger
// calls on both objects.
class PhysxProxy final : public PhysSimulationEventCallback
{
public:
    // Frames up to MaxStep are one step; longer ones are cut into equal
    // steps no longer than it (so nothing falls through thin ground), but
    // never more than MaxStepsPerFrame of them: a frame made slow by the
    // physics must not make the next one slower still. What a frame lasts
    // beyond MaxStepsPerFrame * MaxStep is dropped: the bodies move as if
    // that time had not passed (a level load's long first frame, and, below
    // 1 / (MaxStepsPerFrame * MaxStep) frames a second, a game in slow motion).
    static constexpr float MaxStep = 1.0f / 30.0f;
    static constexpr int MaxStepsPerFrame = 2;

    // What the last Update stepped, and what all Updates dropped.
    struct StepReport
    {
        int Steps = 0;
        float Simulated = 0.0f;   // seconds
        float Dropped = 0.0f;     // seconds of the frame left unsimulated
        double WallSeconds = 0.0; // what the steps took, reports included
    };

    PhysxProxy();
    ~PhysxProxy() override;
    PhysxProxy(const PhysxProxy&) = delete;
    PhysxProxy& operator=(const PhysxProxy&) = delete;

    void Initialize(GameScene* pScene);
    void Update(const SceneContext& context);
    bool Raycast(const PhysVec3& origin, const PhysVec3& unitDir, float maxDistance, PhysRaycastBuffer& hit,
                 uint32_t hitFlags = PhysHitFlag::Default,
                 const PhysQueryFilterData& filter = PhysQueryFilterData{}) const;

    PhysScene* GetPhysxScene() const { return m_pPhysxScene; }
    PhysControllerManager* GetControllerManager() const { return m_pControllerManager; }
    bool GetPhysicsDebugDrawing() const { return m_DrawPhysics; }
    void SetPhysicsDebugDrawing(bool draw) { m_DrawPhysics = draw; }
    // The world's debug lines of this moment (empty without a scene).
    const std::vector<PhysDebugLine>& GetDebugLines() const;
    const StepReport& GetLastStep() const { return m_LastStep; }
    double GetTotalDropped() const { return m_TotalDropped; }

    void OnContact(const PhysContactPair* pPairs, uint32_t count) override;
    void OnTrigger(const PhysTriggerPair* pPairs, uint32_t count) override;

private:
    PhysScene* m_pPhysxScene = nullptr;
    PhysControllerManager* m_pControllerManager = nullptr;
    bool m_DrawPhysics = false;
    StepReport m_LastStep;
    double m_TotalDropped = 0.0;
};

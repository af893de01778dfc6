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
    // steps no longer than it, up to MaxFrameTime of simulated time.
    static constexpr float MaxStep = 1.0f / 30.0f;
    static constexpr float MaxFrameTime = 0.25f;

    PhysxProxy();
    ~PhysxProxy() override;
    PhysxProxy(const PhysxProxy&) = delete;
    PhysxProxy& operator=(const PhysxProxy&) = delete;

    void Initialize(GameScene* pScene);
    void Update(const SceneContext& context);
    bool Raycast(const PhysVec3& origin, const PhysVec3& unitDir, float maxDistance, PhysRaycastBuffer& hit,
                 uint32_t hitFlags = PhysHitFlag::Default, const PhysQueryFilterData& filter = PhysQueryFilterData{}) const;

    PhysScene* GetPhysxScene() const { return m_pPhysxScene; }
    PhysControllerManager* GetControllerManager() const { return m_pControllerManager; }
    bool GetPhysicsDebugDrawing() const { return m_DrawPhysics; }
    void SetPhysicsDebugDrawing(bool draw) { m_DrawPhysics = draw; }
    // The world's debug lines of this moment (empty without a scene).
    const std::vector<PhysDebugLine>& GetDebugLines() const;

    void OnContact(const PhysContactPair* pPairs, uint32_t count) override;
    void OnTrigger(const PhysTriggerPair* pPairs, uint32_t count) override;

private:
    PhysScene* m_pPhysxScene = nullptr;
    PhysControllerManager* m_pControllerManager = nullptr;
    bool m_DrawPhysics = false;
};

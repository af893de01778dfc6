#pragma once
#include <cstdint>
#include <vector>

class PhysScene;
class PhysCapsuleController;
struct PhysCapsuleControllerDesc;

// Owns the capsule controllers of one scene.
class PhysControllerManager final
{
public:
    // Null without a scene.
    static PhysControllerManager* Create(PhysScene* pScene);
    ~PhysControllerManager();
    PhysControllerManager(const PhysControllerManager&) = delete;
    PhysControllerManager& operator=(const PhysControllerManager&) = delete;

    // Null when the description is invalid (radius or height <= 0, ...).
    PhysCapsuleController* CreateController(const PhysCapsuleControllerDesc& desc);
    uint32_t GetNbControllers() const { return static_cast<uint32_t>(m_Controllers.size()); }
    PhysScene* GetScene() const { return m_pScene; }

    // Push the capsule out of what it overlaps before each move.
    void SetOverlapRecoveryModule(bool on) { m_OverlapRecovery = on; }
    bool GetOverlapRecoveryModule() const { return m_OverlapRecovery; }
    void SetPreciseSweeps(bool on) { m_PreciseSweeps = on; }

    // Layer internals.
    void Forget(PhysCapsuleController* pController);

private:
    PhysControllerManager() = default;
    PhysScene* m_pScene = nullptr;
    std::vector<PhysCapsuleController*> m_Controllers;
    bool m_OverlapRecovery = true;
    bool m_PreciseSweeps = false;
};

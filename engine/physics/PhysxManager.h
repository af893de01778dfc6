#pragma once
#include <cstddef>
#include <memory>
#include <vector>

class PhysxErrorCallback;
class PhysMaterial;

// Process-wide physics state: the error routing into the logger and the
// materials handed out to colliders and controllers. Created on the first
// GetInstance, set up by Init during start-up, destroyed by DestroyInstance
// at shutdown. Scenes are per game scene (PhysxProxy).
class PhysxManager final
{
public:
    static PhysxManager* GetInstance();
    static void DestroyInstance();

    void Init();
    bool IsInitialized() const { return m_IsInitialized; }

    // Owned by the manager until shutdown; never null. Equal values (bit for
    // bit) give the same material, so callers that ask on every read (the
    // inspectors, once per loaded object) do not grow the list: a shared
    // material must not be changed through its setters.
    PhysMaterial* CreateMaterial(float staticFriction, float dynamicFriction, float restitution);
    std::size_t GetMaterialCount() const { return m_pMaterials.size(); }

    // There is no visual debugger on this platform.
    bool IsVisualDebuggerConnected() const { return false; }

    PhysxManager(const PhysxManager&) = delete;
    PhysxManager& operator=(const PhysxManager&) = delete;

private:
    PhysxManager();
    ~PhysxManager();

    std::unique_ptr<PhysxErrorCallback> m_pErrorCallback;
    std::vector<std::unique_ptr<PhysMaterial>> m_pMaterials;
    bool m_IsInitialized = false;
    static PhysxManager* m_pInstance;
};

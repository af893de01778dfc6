/*
 * Creates and tracks the capsule controllers of one scene. CreateController validates the
 * description, lists the controller, then initializes it; a failed Initialize releases it. Release
 * removes a controller from the list through Forget before deleting it, so the list holds only
 * live controllers.
 */
#include "platform/physics/PhysControllerManager.h"

#include "platform/physics/PhysCapsuleController.h"
#include "platform/physics/PhysErrors.h"

#include <algorithm>

PhysControllerManager* PhysControllerManager::Create(PhysScene* pScene)
{
    if (!pScene)
        return nullptr;
    auto* pManager = new PhysControllerManager();
    pManager->m_pScene = pScene;
    return pManager;
}

PhysControllerManager::~PhysControllerManager()
{
    // Iterates over a copy, since each Release erases its controller from m_Controllers through
    // Forget.
    for (PhysCapsuleController* pController : std::vector<PhysCapsuleController*>(m_Controllers))
        pController->Release();
}

PhysCapsuleController* PhysControllerManager::CreateController(const PhysCapsuleControllerDesc& desc)
{
    if (!desc.IsValid())
    {
        PHYS_REPORT(PhysErrorCode::InvalidParameter, "controller: invalid description");
        return nullptr;
    }
    auto* pController = new PhysCapsuleController();
    // Listed before Initialize, so a failed Initialize's Release finds it for Forget.
    m_Controllers.push_back(pController);
    if (!pController->Initialize(this, desc))
    {
        pController->Release();
        return nullptr;
    }
    return pController;
}

void PhysControllerManager::Forget(PhysCapsuleController* pController)
{
    m_Controllers.erase(std::remove(m_Controllers.begin(), m_Controllers.end(), pController), m_Controllers.end());
}

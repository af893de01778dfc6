/*
 * A lazily created singleton: Init installs an owned error callback, and materials are kept in a
 * list that reuses an entry for the same three values.
 */
#include "engine/physics/PhysxManager.h"

#include "engine/physics/PhysxErrorCallback.h"
#include "platform/physics/PhysMaterial.h"

#include <bit>
#include <cstdint>

PhysxManager* PhysxManager::m_pInstance = nullptr;

PhysxManager* PhysxManager::GetInstance()
{
    if (!m_pInstance)
        m_pInstance = new PhysxManager();
    return m_pInstance;
}

void PhysxManager::DestroyInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

PhysxManager::PhysxManager() = default;

PhysxManager::~PhysxManager()
{
    // Unregisters only if the global callback is still this manager's; a callback installed by
    // other code is left in place.
    if (PhysGetErrorCallback() == m_pErrorCallback.get())
        PhysSetErrorCallback(nullptr);
}

void PhysxManager::Init()
{
    // A second Init keeps the first callback and does nothing else.
    if (m_IsInitialized)
        return;
    m_pErrorCallback = std::make_unique<PhysxErrorCallback>();
    PhysSetErrorCallback(m_pErrorCallback.get());
    m_IsInitialized = true;
}

PhysMaterial* PhysxManager::CreateMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    // Bit patterns, so a NaN finds its earlier twin instead of adding one per call.
    const auto same = [](float a, float b)
    { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    // A linear search in which every value must match bit for bit. So 0.0f and -0.0f give two
    // materials, while asking for (0.5, 0.5, 0.1) twice returns the same pointer and the count
    // stays at one.
    for (const std::unique_ptr<PhysMaterial>& pMaterial : m_pMaterials)
    {
        if (same(pMaterial->GetStaticFriction(), staticFriction) &&
            same(pMaterial->GetDynamicFriction(), dynamicFriction) && same(pMaterial->GetRestitution(), restitution))
            return pMaterial.get();
    }
    m_pMaterials.push_back(std::make_unique<PhysMaterial>(staticFriction, dynamicFriction, restitution));
    return m_pMaterials.back().get();
}

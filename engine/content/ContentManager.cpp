#include "engine/content/ContentManager.h"

#include "engine/content/MeshFilterLoader.h"

void ContentManager::Initialize(GpuDevice* pDevice)
{
    if (m_IsInitialized)
        return;
    m_pDevice = pDevice;
    m_IsInitialized = true;
    // The standard loaders, in this order.
    AddLoader(new MeshFilterLoader());
}

void ContentManager::AddLoader(BaseLoader* pLoader)
{
    if (!pLoader)
        return;
    for (BaseLoader* pListed : m_Loaders)
    {
        if (pListed->GetType() == pLoader->GetType())
        {
            delete pLoader;
            return;
        }
    }
    m_Loaders.push_back(pLoader);
    pLoader->SetDevice(m_pDevice);
}

void ContentManager::Release()
{
    for (BaseLoader* pLoader : m_Loaders)
    {
        pLoader->Unload();
        delete pLoader;
    }
    m_Loaders.clear();
}

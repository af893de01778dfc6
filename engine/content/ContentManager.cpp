#include "engine/content/ContentManager.h"

#include "engine/content/EffectLoader.h"
#include "engine/content/MeshFilterLoader.h"
#include "engine/content/PxConvexMeshLoader.h"
#include "engine/content/PxTriangleMeshLoader.h"
#include "engine/content/SpriteFontLoader.h"
#include "engine/content/TextureDataLoader.h"
#include "platform/effects/Effect.h"
#include "platform/physics/PhysConvexMesh.h"
#include "platform/physics/PhysTriangleMesh.h"

void ContentManager::Initialize(GpuDevice* pDevice)
{
    if (m_IsInitialized)
        return;
    m_pDevice = pDevice;
    m_IsInitialized = true;
    // The standard loaders, in this order.
    AddLoader(new EffectLoader());
    AddLoader(new MeshFilterLoader());
    AddLoader(new TextureDataLoader());
    AddLoader(new PxTriangleMeshLoader());
    AddLoader(new PxConvexMeshLoader());
    AddLoader(new SpriteFontLoader());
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
    // Released content may be loaded again after a new Initialize.
    m_IsInitialized = false;
}

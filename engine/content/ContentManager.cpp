/*
 * Keeps the static list of content loaders, one per content type, and the cache of one-colour
 * textures. Initialize stores the device and adds the standard loaders, and AddLoader hands each
 * accepted loader that device. Release unloads and deletes every loader, frees the textures and
 * bumps the generation, so a later Initialize starts fresh.
 */
#include "engine/content/ContentManager.h"

#include "engine/content/EffectLoader.h"
#include "engine/content/MeshFilterLoader.h"
#include "engine/content/PxConvexMeshLoader.h"
#include "engine/content/PxTriangleMeshLoader.h"
#include "engine/content/SpriteFontLoader.h"
#include "engine/content/TextureDataLoader.h"
#include "engine/core/FileReport.h"
#include "platform/effects/Effect.h"
#include "platform/gpu/GpuFormat.h"
#include "platform/image/ImageData.h"
#include "platform/physics/PhysConvexMesh.h"
#include "platform/physics/PhysTriangleMesh.h"

void ContentManager::Initialize(GpuDevice* pDevice)
{
    if (m_IsInitialized)
        return;
    // The device is stored before the loaders are added, since AddLoader gives each one this
    // device.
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
            // The refused loader was never unloaded, so its destructor lowers its type's loader
            // count.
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
        // Unload comes first because it drops the type's loader count and frees that type's cache
        // once the last loader of the type goes. Deleting the loader alone would not free the
        // cache.
        pLoader->Unload();
        delete pLoader;
    }
    m_Loaders.clear();
    for (auto& entry : m_SolidTextures)
        delete entry.second;
    m_SolidTextures.clear();
    // Released content may be loaded again after a new Initialize, and
    // files that failed may be tried (and reported) again.
    m_IsInitialized = false;
    FileReport::Forget();
    ++m_Generation;
}

TextureData* ContentManager::GetSolidTexture(std::uint32_t rgba)
{
    if (!m_IsInitialized || !m_pDevice)
        return nullptr;
    const auto found = m_SolidTextures.find(rgba);
    if (found != m_SolidTextures.end())
        return found->second;
    ImageData image;
    image.Format = static_cast<std::uint32_t>(GpuFormat::R8G8B8A8_UNORM);
    image.Width = 1;
    image.Height = 1;
    image.ArraySize = 1;
    image.MipLevels = 1;
    // Example: 0x80FF0000 gives the bytes 00, 00, FF, 80, which is blue at about half alpha.
    image.Pixels = {static_cast<std::uint8_t>(rgba), static_cast<std::uint8_t>(rgba >> 8),
                    static_cast<std::uint8_t>(rgba >> 16), static_cast<std::uint8_t>(rgba >> 24)};
    ImageSubresource texel;
    texel.Width = 1;
    texel.Height = 1;
    texel.RowPitch = 4;
    texel.RowCount = 1;
    texel.SlicePitch = 4;
    image.Subresources.push_back(texel);
    TextureData* pTexture = TextureDataLoader::CreateTextureData(m_pDevice, image);
    // A refused texture is not kept: the next request tries again.
    if (pTexture)
        m_SolidTextures[rgba] = pTexture;
    return pTexture;
}

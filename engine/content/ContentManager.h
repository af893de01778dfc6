#pragma once
#include "engine/content/ContentLoader.h"
#include "engine/content/SharedContentLoader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class GpuDevice;
class TextureData;

// The one entry point for loading files. Each content type has one loader;
// an item is loaded once per exact path and kept until Release.
class ContentManager final
{
public:
    ContentManager() = delete;

    // Adds the standard loaders once; later calls do nothing.
    static void Initialize(GpuDevice* pDevice);
    // Takes ownership; a loader of an already listed type is deleted.
    static void AddLoader(BaseLoader* pLoader);
    // Unloads every cache and deletes the loaders.
    static void Release();

    template <class T>
    static T* Load(const std::wstring& path)
    {
        for (BaseLoader* pLoader : m_Loaders)
            if (pLoader->GetType() == typeid(T))
                return static_cast<ContentLoader<T>*>(pLoader)->GetContent(path);
        return nullptr;
    }

    // A share of an item whose loader shares its items (the physics meshes),
    // loaded as by Load; null on failure or for any other loader.
    template <class T>
    static std::shared_ptr<T> LoadShared(const std::wstring& path)
    {
        return SharedContentLoader<T>::Share(Load<T>(path));
    }

    // A 1 x 1 texture of one colour (bytes red, green, blue, alpha, red in the
    // low byte), made once per colour and kept until Release: what a material
    // binds where it has no texture of its own. Null without a device.
    static TextureData* GetSolidTexture(std::uint32_t rgba);

    // Counts the releases: anything loaded before the count changed is gone,
    // even where a new item happens to reuse its address.
    static std::uint32_t GetGeneration() { return m_Generation; }

    static std::size_t GetLoaderCount() { return m_Loaders.size(); }
    static const std::vector<BaseLoader*>& GetLoaders() { return m_Loaders; }

private:
    static inline std::vector<BaseLoader*> m_Loaders;
    static inline GpuDevice* m_pDevice = nullptr;
    static inline std::map<std::uint32_t, TextureData*> m_SolidTextures;
    static inline bool m_IsInitialized = false;
    static inline std::uint32_t m_Generation = 0;
};

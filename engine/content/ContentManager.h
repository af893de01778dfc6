#pragma once
#include "engine/content/ContentLoader.h"
#include "engine/content/SharedContentLoader.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class GpuDevice;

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

    static std::size_t GetLoaderCount() { return m_Loaders.size(); }
    static const std::vector<BaseLoader*>& GetLoaders() { return m_Loaders; }

private:
    static inline std::vector<BaseLoader*> m_Loaders;
    static inline GpuDevice* m_pDevice = nullptr;
    static inline bool m_IsInitialized = false;
};

#pragma once
#include "engine/content/ContentLoader.h"

#include <memory>
#include <string>
#include <unordered_map>

// A loader whose items may outlive the cache: physics shapes made from a mesh
// keep it after the content is released at shutdown, and scenes go after the
// content. The cache holds one reference per item; Share hands out more, and
// an item is freed when its last holder lets go.
template <class T>
class SharedContentLoader : public ContentLoader<T>
{
public:
    using ContentLoader<T>::ContentLoader;

    // Shared ownership of an item a loader of T made; null for null or any
    // other pointer.
    static std::shared_ptr<T> Share(const T* pContent)
    {
        const auto found = m_Owned.find(pContent);
        return found == m_Owned.end() ? nullptr : found->second;
    }

protected:
    // The item read from the file, or null (the reason already reported).
    virtual std::unique_ptr<T> Create(const std::wstring& path) = 0;

    T* LoadContent(const std::wstring& path) final
    {
        std::shared_ptr<T> pContent = Create(path);
        T* pItem = pContent.get();
        if (pItem)
            m_Owned.emplace(pItem, std::move(pContent));
        return pItem;
    }

    // Only the cache's reference goes.
    void Destroy(T* pContent) final { m_Owned.erase(pContent); }

private:
    // Beside the cache, which is shared by every loader of T as well.
    static inline std::unordered_map<const T*, std::shared_ptr<T>> m_Owned;
};

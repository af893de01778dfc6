#pragma once
#include "engine/content/BaseLoader.h"
#include "engine/content/ContentPath.h"
#include "engine/core/FileReport.h"
#include "engine/core/Logger.h"
#include "platform/strings/WideString.h"

#include <string>
#include <typeinfo>
#include <unordered_map>

// The cache and loader count of one content type T, shared by every loader
// of T. Items stay cached by their exact path until the last loader of T is
// unloaded. A file that fails is reported once per level load, however many
// users ask for it (they get null at once); the next load tries it again.
// The kind names T in words in what is said about its files ("texture").
template <class T>
class ContentLoader : public BaseLoader
{
public:
    explicit ContentLoader(const char* kind) : m_Kind(kind), m_Counted(true) { ++m_LoaderCount; }
    ~ContentLoader() override
    {
        // A loader deleted without Unload (one refused as a duplicate) must
        // not keep its type's count up, or that cache would never be freed.
        if (m_Counted)
            --m_LoaderCount;
    }

    const std::type_info& GetType() const override { return typeid(T); }

    void Unload() override
    {
        if (!m_Counted)
            return;
        m_Counted = false;
        --m_LoaderCount;
        if (m_LoaderCount > 0)
            return;
        for (auto& entry : m_ContentReferences)
            Destroy(entry.second);
        m_ContentReferences.clear();
    }

    T* GetContent(const std::wstring& path)
    {
        const auto found = m_ContentReferences.find(path);
        if (found != m_ContentReferences.end())
            return AdmitCached(path, *found->second) ? found->second : nullptr;
        if (FileReport::HasFailed(m_Kind, path))
            return nullptr;
        // What the check and the loader say about the file becomes one report.
        FileReport report(m_Kind, path);
        // A path that leads nowhere for another reason (a loop of symbolic
        // links) is no missing file.
        if (const RegularFile::Status status = PathStatus(path); status == RegularFile::Status::NotFound)
            Logger::LogError(L"ContentManager> File not found!\nPath: " + path);
        else if (status != RegularFile::Status::Ok)
            Logger::LogError(L"ContentManager> File cannot be reached (" + WidenBytes(RegularFile::StatusText(status)) +
                             L")!\nPath: " + path);
        T* pContent = LoadContent(path);
        if (!pContent)
            return nullptr;
        report.Succeeded();
        m_ContentReferences.emplace(path, pContent);
        return pContent;
    }

    static std::size_t GetCacheSize() { return m_ContentReferences.size(); }
    static int GetLoaderCount() { return m_LoaderCount; }

protected:
    virtual T* LoadContent(const std::wstring& path) = 0;
    virtual void Destroy(T* pContent) = 0;
    // Whether an item loaded before may serve this request (a loader that
    // counts what each level uses counts it here, and may refuse it).
    virtual bool AdmitCached(const std::wstring&, T&) { return true; }

private:
    static inline std::unordered_map<std::wstring, T*> m_ContentReferences;
    static inline int m_LoaderCount = 0;
    const char* m_Kind;
    bool m_Counted;
};

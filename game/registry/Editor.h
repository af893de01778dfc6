#pragma once
#include "game/json/RapidJson.h"

#include <cstddef>
#include <new>
#include <string>

struct SceneContext;

// Root of the inspector tree: one inspector per target object, which reads
// the target's members from JSON, writes them back, and can draw an ImGui
// panel for them. Nothing in the game draws: an editing host would.
class Editor
{
public:
    explicit Editor(const std::string& name);
    virtual ~Editor() = default;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // From the current EditorArena when a scope names one, else the heap;
    // each allocation remembers which, so delete works on either.
    static void* operator new(std::size_t size);
    static void operator delete(void* pMemory);
    // Over-aligned inspectors: always the heap.
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* pMemory, std::align_val_t alignment);

    // Kept for editing hosts; nothing calls it.
    virtual void Init() {}
    // True asks the caller to discard the inspector.
    virtual bool Draw();
    virtual void Update(const SceneContext& context) {}
    virtual void Deserialize(const rapidjson::Value& value) {}
    virtual void Serialize(rapidjson::Value& object, JsonAllocator& allocator) {}
    virtual void DrawContents() = 0;

    const std::string& GetName() const { return m_Name; }
    // The name and the unique id: made when asked (only drawing asks), not
    // for each of the thousands of inspectors a level load makes and drops.
    std::string GetUniqueLabel() const { return m_Name + std::to_string(m_UniqueId); }
    int GetUniqueId() const { return m_UniqueId; }
    bool IsOpen() const { return m_IsOpen; }
    void SetOpen(bool open) { m_IsOpen = open; }

    // Taken, then incremented, by every inspector constructed; never reset.
    static inline int EditorCounter = 0;

protected:
    std::string m_Name;
    int m_UniqueId;
    bool m_IsOpen = true;
};

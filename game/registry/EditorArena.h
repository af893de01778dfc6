#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// Memory for the inspectors a play load makes and drops together: handed
// out by bumping through blocks that are kept from load to load, and taken
// back all at once when the last inspector made in it is deleted (each one's
// destructor still runs, in the order its owner deletes them). While a Scope
// lives, every inspector constructed on its thread comes from the arena.
class EditorArena final
{
public:
    EditorArena() = default;
    // Inspectors still alive keep their memory: the blocks are left to them.
    ~EditorArena();
    EditorArena(const EditorArena&) = delete;
    EditorArena& operator=(const EditorArena&) = delete;

    class Scope
    {
    public:
        explicit Scope(EditorArena* pArena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        EditorArena* m_pPrevious;
    };

    // The arena of this thread's innermost Scope, else null (the heap).
    static EditorArena* Current();

    void* Allocate(std::size_t size);
    // One allocation less; the last one rewinds the arena.
    void Release();
    std::size_t GetLiveCount() const { return m_LiveCount; }

private:
    static constexpr std::size_t BlockSize = 256 * 1024;

    std::vector<std::unique_ptr<std::byte[]>> m_Blocks;
    std::vector<std::size_t> m_BlockSizes;
    std::size_t m_Block = 0;  // the block being filled
    std::size_t m_Offset = 0; // into it
    std::size_t m_LiveCount = 0;
};

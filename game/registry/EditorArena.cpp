/*
 * A bump allocator. Allocate rounds each request up to max_align_t, moves forward to the first
 * kept block with room, appends a block when none has room, and counts live allocations. Release
 * counts down, and the last release rewinds to the first block. The current arena is thread-local,
 * set by Scope, which restores the previous arena so that scopes nest.
 */
#include "game/registry/EditorArena.h"

#include <algorithm>

namespace
{
thread_local EditorArena* t_pCurrentArena = nullptr;

constexpr std::size_t RoundUp(std::size_t size)
{
    constexpr std::size_t align = alignof(std::max_align_t);
    // With 16-byte alignment, 40 rounds up to 48.
    return (size + align - 1) / align * align;
}
}

EditorArena::~EditorArena()
{
    // With nothing live, the unique_ptrs free every block as usual.
    if (m_LiveCount == 0)
        return;
    // Deleting them later would write to freed blocks: better a leak.
    for (std::unique_ptr<std::byte[]>& block : m_Blocks)
        static_cast<void>(block.release());
}

EditorArena::Scope::Scope(EditorArena* pArena) : m_pPrevious(t_pCurrentArena) { t_pCurrentArena = pArena; }

EditorArena::Scope::~Scope() { t_pCurrentArena = m_pPrevious; }

EditorArena* EditorArena::Current() { return t_pCurrentArena; }

void* EditorArena::Allocate(std::size_t size)
{
    size = RoundUp(size);
    // A block that is passed over is not refilled until the next rewind, so its leftover tail
    // stays unused until then.
    while (m_Block < m_Blocks.size() && m_Offset + size > m_BlockSizes[m_Block])
    {
        ++m_Block;
        m_Offset = 0;
    }
    if (m_Block == m_Blocks.size())
    {
        // A request larger than BlockSize gets a block of exactly its own size.
        const std::size_t blockSize = std::max(BlockSize, size);
        m_Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(blockSize));
        m_BlockSizes.push_back(blockSize);
        m_Offset = 0;
    }
    void* pMemory = m_Blocks[m_Block].get() + m_Offset;
    m_Offset += size;
    ++m_LiveCount;
    return pMemory;
}

void EditorArena::Release()
{
    // A Release with nothing live is ignored, so the count never wraps below zero.
    if (m_LiveCount == 0 || --m_LiveCount != 0)
        return;
    // The rewind keeps every block, and the next load fills them again from the first.
    m_Block = 0;
    m_Offset = 0;
}

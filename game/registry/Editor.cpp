/*
 * Puts a hidden header in front of every inspector, recording the EditorArena it came from, so
 * that one operator delete can return memory to the arena or to the heap. Plain new takes memory
 * from the current Scope's arena when there is one. The aligned form always uses the heap and
 * writes a null header where plain delete would read it. The constructor numbers inspectors from
 * the shared counter.
 */
#include "game/registry/Editor.h"

#include "game/registry/EditorArena.h"

#include <algorithm>

namespace
{
// Before each inspector: the arena it came from (null: the heap), padded to
// keep the inspector aligned as the heap would.
constexpr std::size_t HeaderSize = alignof(std::max_align_t);
// The header must hold the arena pointer. Sizing it to max_align_t leaves the object after it
// aligned as a heap allocation would be.
static_assert(HeaderSize >= sizeof(EditorArena*));
}

void* Editor::operator new(std::size_t size)
{
    EditorArena* pArena = EditorArena::Current();
    // The arena rounds the request up to max_align_t, so the header and object keep that alignment
    // inside a block.
    void* pBlock = pArena ? pArena->Allocate(size + HeaderSize) : ::operator new(size + HeaderSize);
    *static_cast<EditorArena**>(pBlock) = pArena;
    return static_cast<std::byte*>(pBlock) + HeaderSize;
}

void* Editor::operator new(std::size_t size, std::align_val_t alignment)
{
    // For example, alignment 64 with a 16-byte HeaderSize gives a 64-byte header. The object
    // starts at block + 64 and the arena slot sits at block + 48, directly before the object.
    const std::size_t header = std::max(HeaderSize, static_cast<std::size_t>(alignment));
    std::byte* pBlock = static_cast<std::byte*>(::operator new(header + size, alignment));
    // Where the plain delete would look, too: null says the heap.
    *reinterpret_cast<EditorArena**>(pBlock + header - HeaderSize) = nullptr;
    return pBlock + header;
}

void Editor::operator delete(void* pMemory, std::align_val_t alignment)
{
    if (!pMemory)
        return;
    // The same alignment gives the same header, which leads back to the start of the block.
    const std::size_t header = std::max(HeaderSize, static_cast<std::size_t>(alignment));
    ::operator delete(static_cast<std::byte*>(pMemory) - header, alignment);
}

void Editor::operator delete(void* pMemory)
{
    if (!pMemory)
        return;
    std::byte* pBlock = static_cast<std::byte*>(pMemory) - HeaderSize;
    // Arena memory is not freed object by object: Release only counts down, and the last release
    // rewinds the arena.
    if (EditorArena* pArena = *reinterpret_cast<EditorArena**>(pBlock))
        pArena->Release();
    else
        ::operator delete(pBlock);
}

// The first inspector gets id 0, the next 1, and so on.
Editor::Editor(const std::string& name) : m_Name(name), m_UniqueId(EditorCounter) { ++EditorCounter; }

bool Editor::Draw()
{
    // The base never asks to be discarded.
    DrawContents();
    return false;
}

#include "game/registry/Editor.h"

#include "game/registry/EditorArena.h"

namespace
{
// Before each inspector: the arena it came from (null: the heap), padded to
// keep the inspector aligned as the heap would.
constexpr std::size_t HeaderSize = alignof(std::max_align_t);
static_assert(HeaderSize >= sizeof(EditorArena*));
}

void* Editor::operator new(std::size_t size)
{
    EditorArena* pArena = EditorArena::Current();
    void* pBlock = pArena ? pArena->Allocate(size + HeaderSize) : ::operator new(size + HeaderSize);
    *static_cast<EditorArena**>(pBlock) = pArena;
    return static_cast<std::byte*>(pBlock) + HeaderSize;
}

void Editor::operator delete(void* pMemory)
{
    if (!pMemory)
        return;
    std::byte* pBlock = static_cast<std::byte*>(pMemory) - HeaderSize;
    if (EditorArena* pArena = *reinterpret_cast<EditorArena**>(pBlock))
        pArena->Release();
    else
        ::operator delete(pBlock);
}

Editor::Editor(const std::string& name)
    : m_Name(name), m_UniqueId(EditorCounter)
{
    ++EditorCounter;
}

bool Editor::Draw()
{
    DrawContents();
    return false;
}

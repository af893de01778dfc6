#include "game/registry/Editor.h"
#include "game/registry/EditorArena.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Records the order in which inspectors go.
class Recorder final : public Editor
{
public:
    Recorder(int tag, std::vector<int>& deleted) : Editor("Recorder"), m_Tag(tag), m_Deleted(deleted) {}
    ~Recorder() override { m_Deleted.push_back(m_Tag); }
    void DrawContents() override {}

private:
    int m_Tag;
    std::vector<int>& m_Deleted;
    char m_Payload[200] = {};
};
}

TEST(EditorArena, InspectorsOfAScopeShareItAndRewindItWhenTheLastGoes)
{
    EditorArena arena;
    std::vector<int> deleted;
    std::vector<Editor*> inspectors;
    {
        const EditorArena::Scope scope(&arena);
        EXPECT_EQ(EditorArena::Current(), &arena);
        for (int i = 0; i < 3000; ++i) // more than one block
            inspectors.push_back(new Recorder(i, deleted));
    }
    EXPECT_EQ(EditorArena::Current(), nullptr);
    EXPECT_EQ(arena.GetLiveCount(), 3000u);
    Editor* pFirst = inspectors.front();

    // Made outside the scope: the heap, whichever way it is deleted.
    Editor* pHeap = new Recorder(-1, deleted);
    EXPECT_EQ(arena.GetLiveCount(), 3000u);

    // Deleted in any order, each destructor runs; memory still in use is never handed out again.
    for (std::size_t i = inspectors.size(); i-- > 1;)
        delete inspectors[i];
    EXPECT_EQ(arena.GetLiveCount(), 1u);
    {
        const EditorArena::Scope scope(&arena);
        Editor* pOther = new Recorder(9000, deleted);
        EXPECT_NE(pOther, pFirst);
        delete pOther;
    }
    delete inspectors.front();
    delete pHeap;
    ASSERT_EQ(deleted.size(), 3002u);
    EXPECT_EQ(deleted[0], 2999);
    EXPECT_EQ(deleted[2998], 1);
    EXPECT_EQ(deleted[2999], 9000);
    EXPECT_EQ(deleted[3000], 0);
    EXPECT_EQ(deleted[3001], -1);

    // All gone: the next load starts at the front again.
    EXPECT_EQ(arena.GetLiveCount(), 0u);
    const EditorArena::Scope scope(&arena);
    Editor* pAgain = new Recorder(1, deleted);
    EXPECT_EQ(pAgain, pFirst);
    delete pAgain;
}

TEST(EditorArena, ScopesNestAndANullScopeMeansTheHeap)
{
    EditorArena outer;
    EditorArena inner;
    std::vector<int> deleted;
    const EditorArena::Scope outerScope(&outer);
    {
        const EditorArena::Scope heapScope(nullptr);
        delete new Recorder(0, deleted);
        EXPECT_EQ(outer.GetLiveCount(), 0u);
        const EditorArena::Scope innerScope(&inner);
        Editor* pInner = new Recorder(1, deleted);
        EXPECT_EQ(inner.GetLiveCount(), 1u);
        delete pInner;
    }
    EXPECT_EQ(EditorArena::Current(), &outer);
    Editor* pOuter = new Recorder(2, deleted);
    EXPECT_EQ(outer.GetLiveCount(), 1u);
    delete pOuter;
    EXPECT_EQ(deleted, (std::vector<int>{0, 1, 2}));
}

namespace
{
class alignas(64) WideInspector final : public Editor
{
public:
    WideInspector() : Editor("Wide") {}
    void DrawContents() override {}
    float m_Lanes[16] = {};
};
}

// A type aligned beyond the heap's default keeps its alignment and never
// takes arena memory.
TEST(EditorArena, OverAlignedInspectorsComeFromTheHeapAligned)
{
    EditorArena arena;
    const EditorArena::Scope scope(&arena);
    WideInspector* pWide = new WideInspector();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pWide) % 64, 0u);
    EXPECT_EQ(arena.GetLiveCount(), 0u);
    Editor* pBase = pWide;
    delete pBase;
}

/*
 * Exercises ContentManager with test loaders and with the real mesh loader, and also the
 * file-existence answers kept under FileCheckScope. The fake loaders count loads, record requested
 * paths and count destroyed items in globals that SetUp zeroes before each test. TearDown calls
 * ContentManager::Release so no loader or cache carries into the next test. Tests register loaders
 * with AddLoader and fetch through Load<T>. They then inspect the per-type cache and loader
 * counts, and the log lines and message boxes captured by LogCapture.
 */
#include "engine/content/ContentManager.h"
#include "engine/content/ContentPath.h"
#include "engine/content/MeshFilterLoader.h"
#include "engine/content/SpriteFont.h"
#include "engine/content/TextureData.h"
#include "engine/core/FileReport.h"
#include "platform/effects/Effect.h"
#include "platform/physics/PhysConvexMesh.h"
#include "platform/physics/PhysTriangleMesh.h"
#include "tests/support/LogCapture.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
struct FakeItem
{
    std::wstring Path;
};

struct OtherItem
{
};

// Shared by every FakeLoader instance and reset in SetUp, so the counts apply within one test
// only.
int g_Loads = 0;
int g_Destroyed = 0;
std::vector<std::wstring> g_Requested;

class FakeLoader final : public ContentLoader<FakeItem>
{
public:
    FakeLoader() : ContentLoader<FakeItem>("fake item") {}

protected:
    // Each call counts as one attempt and records the path exactly as asked, which lets tests see
    // whether the manager answered from its cache.
    FakeItem* LoadContent(const std::wstring& path) override
    {
        ++g_Loads;
        g_Requested.push_back(path);
        // Loading fails for files that are not there.
        return PathExists(path) ? new FakeItem{path} : nullptr;
    }
    void Destroy(FakeItem* pItem) override
    {
        ++g_Destroyed;
        delete pItem;
    }
};

// Stands in for the physics meshes: the loader leaves its items alone.
class KeptLoader final : public ContentLoader<OtherItem>
{
public:
    KeptLoader() : ContentLoader<OtherItem>("kept item") {}
    static inline OtherItem Item;

protected:
    // Every path maps to the same static object, and Destroy leaves it alone, so Release must
    // empty this cache without freeing anything.
    OtherItem* LoadContent(const std::wstring&) override { return &Item; }
    void Destroy(OtherItem*) override {}
};

class ContentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Loads = 0;
        g_Destroyed = 0;
        g_Requested.clear();
    }
    void TearDown() override { ContentManager::Release(); }
};
}

TEST_F(ContentManagerTest, NoLoaderGivesNull)
{
    LogCapture log;
    // With no loader for the type, Load returns null without writing any line.
    EXPECT_EQ(ContentManager::Load<FakeItem>(L"tests/content/CMakeLists.txt"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ContentManagerTest, CachesByExactPath)
{
    ContentManager::AddLoader(new FakeLoader);
    LogCapture log;
    FakeItem* pFirst = ContentManager::Load<FakeItem>(L"tests/content/CMakeLists.txt");
    ASSERT_NE(pFirst, nullptr);
    // The second request for the same spelling is served from the cache, so there is still one
    // load.
    EXPECT_EQ(ContentManager::Load<FakeItem>(L"tests/content/CMakeLists.txt"), pFirst);
    EXPECT_EQ(g_Loads, 1);
    // Other spellings of the same file are other entries.
    EXPECT_NE(ContentManager::Load<FakeItem>(L"./tests/content/CMakeLists.txt"), nullptr);
    EXPECT_NE(ContentManager::Load<FakeItem>(L"tests/content/../content/CMakeLists.txt"), nullptr);
    EXPECT_EQ(g_Loads, 3);
    EXPECT_EQ(ContentLoader<FakeItem>::GetCacheSize(), 3u);
    EXPECT_TRUE(log.Boxes().empty());
}

// However many users ask for a missing file during one level load, it is
// reported and tried once; the next load tries it again, and only a warning
// line says it is still missing.
TEST_F(ContentManagerTest, MissingFileIsReportedOnceAndRetriedAtTheNextLoad)
{
    ContentManager::AddLoader(new FakeLoader);
    LogCapture log;
    // Three requests in one level load cause a single attempt and a single box.
    for (int user = 0; user < 3; ++user)
        EXPECT_EQ(ContentManager::Load<FakeItem>(L"Resources/missing.twm"), nullptr);
    EXPECT_EQ(g_Loads, 1);
    ASSERT_EQ(log.Boxes().size(), 1u);
    EXPECT_EQ(log.Boxes()[0], L"ContentManager> File not found!\nPath: Resources/missing.twm");
    // BeginLoad starts a new level load, so the next request tries the file again, as the second
    // count shows.
    FileReport::BeginLoad();
    log.Clear();
    EXPECT_EQ(ContentManager::Load<FakeItem>(L"Resources/missing.twm"), nullptr);
    EXPECT_EQ(g_Loads, 2);
    EXPECT_TRUE(log.Boxes().empty()) << "unchanged, the file is not boxed again";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(L"Resources/missing.twm fails as in an earlier load"), std::wstring::npos)
        << log.Lines()[0];
    log.Clear();
    // An empty path still goes to the loader and gets a box. Failures are not cached, so after
    // three attempts the cache holds nothing.
    EXPECT_EQ(ContentManager::Load<FakeItem>(L""), nullptr);
    EXPECT_EQ(log.Boxes().size(), 1u);
    ASSERT_EQ(g_Requested.size(), 3u);
    EXPECT_EQ(g_Requested.back(), L"");
    EXPECT_EQ(ContentLoader<FakeItem>::GetCacheSize(), 0u);
}

TEST_F(ContentManagerTest, DuplicateLoaderIsRefused)
{
    ContentManager::AddLoader(new FakeLoader);
    // The manager keeps one loader for the type, as both counts show.
    ContentManager::AddLoader(new FakeLoader);
    EXPECT_EQ(ContentManager::GetLoaderCount(), 1u);
    EXPECT_EQ(ContentLoader<FakeItem>::GetLoaderCount(), 1);
    ASSERT_NE(ContentManager::Load<FakeItem>(L"tests/content/CMakeLists.txt"), nullptr);
    // The refused loader must not keep the cache alive past Release.
    ContentManager::Release();
    // The one cached item is destroyed exactly once, and both counts drop to 0.
    EXPECT_EQ(g_Destroyed, 1);
    EXPECT_EQ(ContentLoader<FakeItem>::GetCacheSize(), 0u);
    EXPECT_EQ(ContentLoader<FakeItem>::GetLoaderCount(), 0);
}

TEST_F(ContentManagerTest, ReleaseEmptiesEveryCache)
{
    ContentManager::AddLoader(new FakeLoader);
    ContentManager::AddLoader(new KeptLoader);
    ContentManager::Load<FakeItem>(L"tests/content/CMakeLists.txt");
    ContentManager::Load<FakeItem>(L"tests/content/ByteWriter.h");
    EXPECT_EQ(ContentManager::Load<OtherItem>(L"tests/content/CMakeLists.txt"), &KeptLoader::Item);
    // Release destroys the two fake items and drops every loader. The kept item survives because
    // its loader's Destroy does nothing, and a later Load finds no loader and returns null.
    ContentManager::Release();
    EXPECT_EQ(g_Destroyed, 2);
    EXPECT_EQ(ContentManager::GetLoaderCount(), 0u);
    EXPECT_EQ(ContentLoader<FakeItem>::GetCacheSize(), 0u);
    EXPECT_EQ(ContentLoader<OtherItem>::GetCacheSize(), 0u);
    EXPECT_EQ(ContentLoader<FakeItem>::GetLoaderCount(), 0);
    EXPECT_EQ(ContentManager::Load<FakeItem>(L"tests/content/CMakeLists.txt"), nullptr);
}

TEST_F(ContentManagerTest, MeshesLoadOnceAndWindowsSeparatorsResolve)
{
    ContentManager::AddLoader(new MeshFilterLoader);
    LogCapture log;
    MeshFilter* pMesh = ContentManager::Load<MeshFilter>(L"Resources/Meshes/Cube.twm");
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(ContentManager::Load<MeshFilter>(L"Resources/Meshes/Cube.twm"), pMesh);
    // Data written on Windows: the file is found, the cache keeps the spelling.
    MeshFilter* pOther = ContentManager::Load<MeshFilter>(L"Resources\\Meshes\\Cube.twm");
    ASSERT_NE(pOther, nullptr);
    EXPECT_NE(pOther, pMesh);
    EXPECT_EQ(pOther->GetIndexCount(), 36u);
    EXPECT_EQ(ContentLoader<MeshFilter>::GetCacheSize(), 2u);
    EXPECT_TRUE(log.Lines().empty());
}

// Inside a check scope (a level load) each path is looked at once: a file
// that appears meanwhile is seen only once the last scope has closed.
TEST(FileCheckScope, AnswersEachPathFromItsFirstLook)
{
    // mkdtemp replaces the X's to make a fresh folder, so the file inside is not there when the
    // outer scope first looks.
    char pattern[] = "/tmp/tarnwick-filecheck-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string file = folder + "/mesh.twm";
    const std::wstring widePath(file.begin(), file.end());
    EXPECT_TRUE(IsRegularFile(L"Resources/Meshes/Cube.twm"));
    {
        const FileCheckScope outer;
        EXPECT_FALSE(IsRegularFile(widePath));
        {
            const FileCheckScope inner;
            // The file is created inside the nested scope, yet the answer stays the one from the
            // first look in the outer scope.
            std::FILE* pFile = std::fopen(file.c_str(), "wb");
            ASSERT_NE(pFile, nullptr);
            ASSERT_EQ(std::fclose(pFile), 0);
            EXPECT_FALSE(IsRegularFile(widePath));
        }
        EXPECT_FALSE(IsRegularFile(widePath));
        EXPECT_FALSE(IsRegularFile(std::wstring(folder.begin(), folder.end()))) << "a folder is no file";
    }
    // Only once the outer scope ends is the path checked again, and this time it is found.
    EXPECT_TRUE(IsRegularFile(widePath));
    EXPECT_EQ(std::remove(file.c_str()), 0);
    EXPECT_EQ(rmdir(folder.c_str()), 0);
}

// What is said about a file names its kind in words, as a reader of the log
// knows it, never a compiler's name for the type ("11TextureData").
TEST_F(ContentManagerTest, FailuresNameTheKindOfFileInWords)
{
    ContentManager::Initialize(nullptr);
    // The two physics kinds share one path, so the expected line must tell them apart by the kind
    // alone.
    const struct
    {
        const wchar_t* pKind;
        const wchar_t* pPath;
        void (*load)(const std::wstring& path);
    } cases[] = {
        {L"effect", L"Resources/Effects/Missing.fx", [](const std::wstring& p) { ContentManager::Load<Effect>(p); }},
        {L"mesh", L"Resources/Meshes/Missing.twm", [](const std::wstring& p) { ContentManager::Load<MeshFilter>(p); }},
        {L"texture", L"Resources/Textures/Missing.dds",
         [](const std::wstring& p) { ContentManager::Load<TextureData>(p); }},
        {L"physics triangle mesh", L"Resources/Meshes/Missing.twpt",
         [](const std::wstring& p) { ContentManager::Load<PhysTriangleMesh>(p); }},
        {L"physics convex mesh", L"Resources/Meshes/Missing.twpt",
         [](const std::wstring& p) { ContentManager::Load<PhysConvexMesh>(p); }},
        {L"font", L"Resources/Fonts/Missing.fnt", [](const std::wstring& p) { ContentManager::Load<SpriteFont>(p); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pKind);
        // The first BeginLoad and load make the file's failure known. The log is captured only
        // after the second BeginLoad, so only the repeat attempt's output is checked.
        FileReport::BeginLoad();
        c.load(c.pPath);
        // A later load where the file fails the same way says so in a line.
        FileReport::BeginLoad();
        LogCapture log;
        c.load(c.pPath);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], std::wstring(L"[WARNING] FileReport> The ") + c.pKind + L" " + c.pPath +
                                      L" fails as in an earlier load (unchanged; reported then)\n");
    }
}

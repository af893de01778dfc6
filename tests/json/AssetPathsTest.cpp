/*
 * Tests the asset path checks: which extensions each asset kind accepts, letter case, whether the
 * path must exist, backslashes, and embedded zero characters. The fixture fills a temporary folder
 * with one-byte files of several extensions, plus a directory named folder.json. Each problem
 * function returns a reason string, and the cases check that this string is empty exactly when the
 * matching Is check holds.
 */
#include "game/json/AssetPaths.h"
#include "platform/strings/WideString.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
class AssetPaths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A directory with a .json name checks that folders are refused even when the extension
        // fits.
        ASSERT_TRUE(std::filesystem::create_directory(m_Folder.Path() / "folder.json"));
        for (const char* name :
             {"Startup.json", "Chair_Dark.dds", "Upper.JSON", "a.twm", "a.png", "a.jpg", "a.fnt", "a.twpt"})
            ASSERT_TRUE(m_Folder.Write(name, "x"));
    }
    // Widens the fixture's byte path so it can be passed to the wide-string checks.
    std::wstring Path(const char* name) const { return WidenBytes(m_Folder.File(name)); }

    TempFolder m_Folder;
};
}

TEST_F(AssetPaths, ExtensionCaseAndExistence)
{
    EXPECT_TRUE(IsJsonFile(Path("Startup.json"), false));
    EXPECT_FALSE(IsJsonFile(Path("Missing.json"), false));
    // With true as the second argument a missing file passes, but case and length rules still
    // apply, as the next lines show.
    EXPECT_TRUE(IsJsonFile(Path("Missing.json"), true));
    EXPECT_FALSE(IsJsonFile(Path("folder.json"), false)); // a directory
    EXPECT_FALSE(IsJsonFile(Path("Upper.JSON"), false));  // case-sensitive
    EXPECT_FALSE(IsJsonFile(Path("Upper.JSON"), true));
    EXPECT_FALSE(IsJsonFile(L".json", true)); // no longer than the extension
    EXPECT_TRUE(IsJsonFile(L"x.json", true));
    EXPECT_FALSE(IsJsonFile(L"Resources/Scenes/", true));
    EXPECT_FALSE(IsJsonFile(L"", true));

    EXPECT_TRUE(IsTextureFile(Path("Chair_Dark.dds")));
    EXPECT_FALSE(IsSpriteFile(Path("Chair_Dark.dds")));
    EXPECT_TRUE(IsTextureFile(Path("a.png")));
    EXPECT_TRUE(IsTextureFile(Path("a.jpg")));
    EXPECT_TRUE(IsSpriteFile(Path("a.png")));
    EXPECT_TRUE(IsSpriteFile(Path("a.jpg")));
    EXPECT_TRUE(IsModelFile(Path("a.twm")));
    EXPECT_FALSE(IsModelFile(Path("a.twpt")));
    EXPECT_TRUE(IsFontFile(Path("a.fnt")));
    EXPECT_TRUE(IsPhysicsMeshFile(Path("a.twpt")));
    EXPECT_FALSE(IsPhysicsMeshFile(Path("a.twm")));
}

TEST_F(AssetPaths, BackslashesAreSeparatorsAndZeroUnitsNeverReachTheFileSystem)
{
    std::wstring path = Path("Startup.json");
    // Swaps the last '/' before the file name for a backslash, leaving the rest of the path
    // unchanged.
    const std::wstring backslashed = path.substr(0, path.rfind(L'/')) + L"\\Startup.json";
    EXPECT_TRUE(IsJsonFile(backslashed, false));
    std::wstring cut = Path("Startup.json");
    // The explicit length keeps the literal's zero unit, so the string ends in .json but must
    // still be refused.
    cut += std::wstring(L"\0.json", 6);
    EXPECT_FALSE(IsJsonFile(cut, false));
}

// Why a path is refused, for the message that names it: empty exactly when
// the check holds.
TEST_F(AssetPaths, ProblemsSayWhyAPathIsRefused)
{
    std::wstring cut = Path("a.png");
    cut += std::wstring(L"\0.png", 5);
    const struct
    {
        std::wstring path;
        const wchar_t* pProblem;
    } cases[] = {
        {Path("Chair_Dark.dds"), L""},
        {Path("a.png"), L""},
        {Path("missing.dds"), L"not found"},
        {Path("folder.json") + L"/x.dds", L"not found"},
        {Path("Upper.JSON"), L"does not end in .png, .jpg, .dds (letter case counts)"},
        {Path("a.twm"), L"does not end in .png, .jpg, .dds (letter case counts)"},
        {L".dds", L"does not end in .png, .jpg, .dds (letter case counts)"},
        {cut, L"holds a zero character"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(NarrowBytes(c.path));
        EXPECT_EQ(TextureFileProblem(c.path), c.pProblem);
        // IsTextureFile is true exactly when the problem string is empty.
        EXPECT_EQ(IsTextureFile(c.path), std::wstring(c.pProblem).empty());
    }
    // ValidFileProblem takes the allowed extensions as a list, and a directory gets its own
    // reason.
    EXPECT_EQ(ValidFileProblem(Path("folder.json"), {L".json"}), L"names a folder");
    EXPECT_EQ(ValidFileProblem(Path("Startup.json"), {L".json"}), L"");
}

/*
 * Replays the inputs kept under tests/data/fuzz through the same entry points the fuzz targets
 * call, one folder per format, inside a single test that captures the log so the loaders' reports
 * stay out of the output.
 */
#include "tests/fuzz/FuzzEntries.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace
{
// Replays every kept input of one format; a fault shows as a crash or a
// sanitizer report (the sanitizer build runs this too).
std::size_t Replay(const char* folder, void (*entry)(const std::uint8_t*, std::size_t))
{
    std::size_t count = 0;
    // Without an error code, directory_iterator throws when the folder cannot be opened, so a
    // wrong working directory fails the test instead of passing with nothing replayed.
    for (const auto& file : std::filesystem::directory_iterator(folder))
    {
        if (!file.is_regular_file())
            continue;
        std::ifstream stream(file.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                              std::istreambuf_iterator<char>());
        SCOPED_TRACE(file.path().string());
        entry(bytes.data(), bytes.size());
        ++count;
    }
    return count;
}
}

TEST(FuzzRegressions, KeptInputsParseSafely)
{
    LogCapture log;
    // Each format must have at least one kept input: an empty folder fails here even though
    // nothing crashed.
    EXPECT_GT(Replay("tests/data/fuzz/twm", FuzzTwm), 0u);
    EXPECT_GT(Replay("tests/data/fuzz/dds", FuzzDds), 0u);
    EXPECT_GT(Replay("tests/data/fuzz/fnt", FuzzFnt), 0u);
    EXPECT_GT(Replay("tests/data/fuzz/twpt", FuzzTwpt), 0u);
    EXPECT_GT(Replay("tests/data/fuzz/image", FuzzImage), 0u);
    EXPECT_GT(Replay("tests/data/fuzz/fx", FuzzFx), 0u);
}

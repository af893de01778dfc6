/*
 * Replays kept fuzzer inputs and the sample scenes and prefabs through RunSceneFuzzInput, the
 * fuzzer's own body. Absent folders are skipped, and only regular files are read, whole, as raw
 * bytes.
 */
#include "tests/filescene/SceneFuzzBody.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

// Every input the scene fuzzer ever found, and every sample scene and
// prefab, run through the fuzzer's own body.
TEST(SceneFuzzReplay, KeptInputsRunClean)
{
    int count = 0;
    for (const char* folder : {"tests/data/fuzz/scene", "tests/data/scenes", "tests/data/scenes/malformed",
                               "tests/data/prefabs", "Resources/Scenes", "Resources/Prefabs"})
    {
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            RunSceneFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), false);
            ++count;
        }
    }
    // More than ten files must have run, so a wrong working folder that skips every folder fails
    // here.
    EXPECT_GT(count, 10);
}

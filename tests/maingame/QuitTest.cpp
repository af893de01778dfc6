#include "tests/maingame/GameWindowCloser.h"
#include "tests/player/OwnXServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Five minutes of noise: decoded whole on the sound loader's thread, which
// takes seconds, so the close comes while it is at work.
bool WriteLongSound(const std::filesystem::path& path)
{
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* pFile = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!pFile)
        return false;
    double quality = 0.1;
    sf_command(pFile, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    std::vector<float> block(48000);
    std::uint32_t state = 1;
    bool ok = true;
    for (int second = 0; second < 300 && ok; ++second)
    {
        for (float& sample : block)
        {
            state = state * 1664525u + 1013904223u;
            sample = 0.4f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
        }
        ok = sf_writef_float(pFile, block.data(), static_cast<sf_count_t>(block.size())) ==
             static_cast<sf_count_t>(block.size());
    }
    return sf_close(pFile) == 0 && ok;
}

const char* const LongSoundLevel = R"({"Materials": {}, "GameObjects": {"music": {"name": "Music",
    "Transform": {"id": 1}, "Sound": {"id": 2, "SoundAsset": "Resources/Sounds/Long.ogg", "Is3D": false,
    "Loop": true, "autoPlay": true, "Volume": 0.5}}}})";
}

// The game itself, closed as a player closes it (the window manager's close,
// which takes the pause menu's Quit path from WM_DESTROY on) while it is still
// starting or while a long sound is being decoded: it must end by itself,
// successfully, and soon. The bound only tells a hang (a wait for the
// decoding or for the start-up to finish) from an end; bench/quit_time.sh
// times it.
TEST(TarnwickQuit, ClosingEndsTheGameWhileItStartsOrDecodes)
{
    std::string why;
    ASSERT_TRUE(OwnXServer::Start(why)) << why;
    GameWindowCloser closer;
    ASSERT_TRUE(closer.IsConnected());
    const struct
    {
        const char* pWhat;
        const char* pLevel;    // null: the shipped start level
        Clock::duration delay; // from the window being shown to the close
    } cases[] = {
        {"at start-up", nullptr, Clock::duration::zero()},
        {"while a long sound decodes", LongSoundLevel, std::chrono::milliseconds(1500)},
    };
    constexpr auto HangBound = std::chrono::seconds(10);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        TempFolder folder;
        std::error_code error;
        std::filesystem::copy("Resources", folder.Path() / "Resources", std::filesystem::copy_options::recursive,
                              error);
        ASSERT_FALSE(error) << error.message();
        if (c.pLevel)
        {
            ASSERT_TRUE(WriteLongSound(folder.Path() / "Resources/Sounds/Long.ogg"));
            ASSERT_TRUE(folder.Write("Resources/Scenes/Startup.json", c.pLevel));
        }
        Clock::time_point shown{};
        Clock::time_point closed{};
        bool hung = false;
        const auto watch = [&](int pid)
        {
            const Clock::time_point now = Clock::now();
            if (shown == Clock::time_point{} && closer.IsGameShown())
                shown = now;
            if (shown != Clock::time_point{} && closed == Clock::time_point{} && now - shown >= c.delay &&
                closer.Close())
                closed = now;
            if (closed != Clock::time_point{} && now - closed > HangBound && !hung)
                hung = ::kill(pid, SIGKILL) == 0;
        };
        const ChildRun run = RunChild(TARNWICK_BINARY, folder.Path(), {{"WAYLAND_DISPLAY", std::nullopt}}, 300,
                                      folder.Path() / "stderr.txt", watch);
        ASSERT_NE(closed, Clock::time_point{}) << "the window was never closed\n" << run.Errors;
        EXPECT_FALSE(hung) << "still running " << HangBound.count() << " s after the close\n" << run.Errors;
        ASSERT_TRUE(run.Exited) << run.Errors;
        EXPECT_EQ(run.Status, 0) << run.Errors;
        EXPECT_EQ(run.Errors.find("[ERROR]"), std::string::npos) << run.Errors;
    }
}

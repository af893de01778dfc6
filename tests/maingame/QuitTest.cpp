#include "tests/maingame/GameWindowCloser.h"
#include "tests/player/OwnXServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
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

namespace
{
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The default material's effect with a pixel shader that loops up to 2e9
// times a pixel: it compiles, and the first draw with it does not end for
// minutes on a software renderer, nor can it be interrupted.
const char* const EndlessEffect = R"(float4x4 gWorld : WORLD;
float4x4 gWorldViewProj : WORLDVIEWPROJECTION;
Texture2D gDiffuseMap;
SamplerState samLinear
{
    Filter = MIN_MAG_MIP_LINEAR;
};
struct VS_INPUT
{
    float3 pos : POSITION;
    float3 normal : NORMAL;
    float2 texCoord : TEXCOORD;
};
struct VS_OUTPUT
{
    float4 pos : SV_POSITION;
    float3 normal : NORMAL;
    float2 texCoord : TEXCOORD;
};
VS_OUTPUT VS(VS_INPUT input)
{
    VS_OUTPUT output;
    output.pos = mul(float4(input.pos, 1.0f), gWorldViewProj);
    output.normal = mul(input.normal, (float3x3)gWorld);
    output.texCoord = input.texCoord;
    return output;
}
float4 PS(VS_OUTPUT input) : SV_TARGET
{
    float value = input.texCoord.x;
    [loop] for (int i = 0; i < 2000000000; ++i)
        value = frac(value * 1.618034f + input.normal.x);
    return float4(gDiffuseMap.Sample(samLinear, input.texCoord).rgb * value, 1.0f);
}
technique11 Default
{
    pass P0
    {
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}
)";
}

// SIGTERM and SIGINT (Ctrl+C in a terminal) end the game soon, whatever it is
// doing: while it plays, it shuts down in order and ends successfully; while
// its main thread is stuck in a draw that does not end, the signal ends it.
// The bound only tells a hang (the game went on after the signal) from an
// end; the deadline itself is 1.5 s.
TEST(TarnwickQuit, ATerminationSignalEndsTheGameWhateverItIsDoing)
{
    std::string why;
    ASSERT_TRUE(OwnXServer::Start(why)) << why;
    const struct
    {
        const char* pWhat;
        bool endless;
    } cases[] = {{"while it plays", false}, {"while a draw does not end", true}};
    constexpr auto HangBound = std::chrono::seconds(10);
    for (const auto& c : cases)
        for (const int signal : {SIGTERM, SIGINT})
        {
            SCOPED_TRACE(std::string(c.pWhat) + (signal == SIGTERM ? ", SIGTERM" : ", SIGINT"));
            TempFolder folder;
            std::error_code error;
            std::filesystem::copy("Resources", folder.Path() / "Resources", std::filesystem::copy_options::recursive,
                                  error);
            ASSERT_FALSE(error) << error.message();
            if (c.endless)
            {
                ASSERT_TRUE(folder.Write("Resources/Effects/PosNormTex3D.fx", EndlessEffect));
            }
            // The shipped level, with a last object of an unknown type: its
            // warning tells that the level has been read.
            std::string level = ReadAll("Resources/Scenes/Startup.json");
            const std::size_t objectsEnd = level.rfind('}', level.rfind('}') - 1);
            ASSERT_NE(objectsEnd, std::string::npos);
            level.insert(objectsEnd, R"(, "zzRead": {"name": "Read", "ReadToHere": {}})");
            ASSERT_TRUE(folder.Write("Resources/Scenes/Startup.json", level));
            const std::filesystem::path errors = folder.Path() / "stderr.txt";
            Clock::time_point read{};
            Clock::time_point sent{};
            bool hung = false;
            const auto watch = [&](int pid)
            {
                const Clock::time_point now = Clock::now();
                // The level is read again after the first 21 frames: by then
                // its frames run at their pace. The endless draw begins in
                // the first frame, a second after the first read.
                if (read == Clock::time_point{} && Occurrences(ReadAll(errors), "ReadToHere") == (c.endless ? 1u : 2u))
                    read = now;
                if (read != Clock::time_point{} && sent == Clock::time_point{} &&
                    now - read >= std::chrono::seconds(1) && ::kill(pid, signal) == 0)
                    sent = now;
                if (sent != Clock::time_point{} && now - sent > HangBound && !hung)
                    hung = ::kill(pid, SIGKILL) == 0;
            };
            // The effect compiled here stays in the test's folder.
            const ChildRun run =
                RunChild(TARNWICK_BINARY, folder.Path(),
                         {{"WAYLAND_DISPLAY", std::nullopt}, {"XDG_CACHE_HOME", (folder.Path() / "cache").string()}},
                         300, errors, watch);
            ASSERT_NE(sent, Clock::time_point{}) << "the level was never read\n" << run.Errors;
            EXPECT_FALSE(hung) << "still running " << HangBound.count() << " s after the signal\n" << run.Errors;
            const bool late = run.Errors.find("did not end in time") != std::string::npos;
            if (c.endless)
            {
                EXPECT_EQ(run.Signal, signal) << run.Errors;
                EXPECT_TRUE(late) << run.Errors;
            }
            else
            {
                ASSERT_TRUE(run.Exited) << run.Errors;
                EXPECT_EQ(run.Status, 0) << run.Errors;
                EXPECT_FALSE(late) << run.Errors;
            }
        }
}

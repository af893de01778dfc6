#include "platform/gpu/GpuFactory.h"
#include "tests/support/GpuTestDevice.h"

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// The driver loaded and the heap warmed in the background must leave the
// device that follows as it would have been: it comes up and its first
// targets hold what is drawn into them.
TEST(GpuPrepareDriver, DeviceMadeAfterItDrawsAndReadsBack)
{
    GpuPrepareDriver();
    GpuPrepareDriver(); // once per process: the second call does nothing
    GpuTestDevice gpu;
    ASSERT_TRUE(gpu) << std::hex << gpu.Result;
    EXPECT_EQ(gpu.pDevice->GetFeatureLevel(), GpuFeatureLevel::Level_11_0);
    // Larger than a warmed block, so it spans the memory handed back.
    GpuTestTarget target(gpu.pDevice, 2048, 1536, true);
    const float colour[4] = {10 / 255.0f, 200 / 255.0f, 30 / 255.0f, 1.0f};
    gpu.pContext->ClearRenderTargetView(target.pView, colour);
    EXPECT_EQ(target.Pixel(gpu.pContext, 0, 0), (std::array<int, 4>{10, 200, 30, 255}));
    EXPECT_EQ(target.Pixel(gpu.pContext, 2047, 1535), (std::array<int, 4>{10, 200, 30, 255}));
}

// A program that prepares the driver and ends before it makes a device (a
// start-up that failed, a tool) must end normally: it waits for the load,
// which stops and joins the loading and touching threads, and then exits.
TEST(GpuPrepareDriver, ProgramEndingBeforeADeviceExitsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GpuPrepareDriver();
            GpuFinishDriverPreparation();
            GpuFinishDriverPreparation(); // a second wait finds nothing left
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Opening the display may fork (the session bus library starts its daemon)
// while the heap warms: the child gets zeros where the warm blocks are, the
// rest of the heap as it was, and runs and exits; the parent's device that
// follows works on the warm pages as if no child had been. The child only
// reads, as a child of a process with threads must. The exit code says
// which failed.
int ForkWhileTheHeapWarmsThenDraw()
{
    GpuPrepareDriver();
    std::vector<unsigned char> kept(std::size_t{256} << 10);
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i] = static_cast<unsigned char>(i * 7);
    const pid_t child = fork();
    if (child == 0)
    {
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kept[i] != static_cast<unsigned char>(i * 7))
                _exit(8);
        _exit(7);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 7)
        return 1;
    GpuTestDevice gpu;
    if (!gpu)
        return 2;
    GpuTestTarget target(gpu.pDevice, 2048, 1536, true);
    const float colour[4] = {10 / 255.0f, 200 / 255.0f, 30 / 255.0f, 1.0f};
    gpu.pContext->ClearRenderTargetView(target.pView, colour);
    const std::array<int, 4> expected{10, 200, 30, 255};
    return target.Pixel(gpu.pContext, 0, 0) == expected && target.Pixel(gpu.pContext, 2047, 1535) == expected ? 0 : 3;
}

TEST(GpuPrepareDriver, ChildForkedWhileTheHeapWarmsRunsAndTheDeviceWorks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(ForkWhileTheHeapWarmsThenDraw()), ::testing::ExitedWithCode(0), "");
}
}

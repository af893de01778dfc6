#pragma once

// Start-up work for the GL driver done on threads of their own while the
// main thread opens the display:
// - the GL library and Mesa's driver are loaded (the driver brings LLVM;
//   loading is most of a window's creation); SDL and Mesa load the same
//   files again later and find them in memory. A file that is missing or not
//   Mesa's only costs the attempt: the real load reports what it finds;
// - the heap grows by the memory the first render targets and textures
//   take and the kernel fills its pages in: a software rasteriser zeroes
//   each new texture, and faulting in fresh pages one by one on the main
//   thread was most of the time the swap chain, the depth buffers and the
//   shadow map took. Freed before the device is made, the warm pages serve
//   its first allocations; a child forked meanwhile does not share them.
class GlDriverPreload final
{
public:
    // Once per process; later calls do nothing.
    static void Start();
    // Waits for the loads and stops the warming where it is (what is left
    // faults in on first use, as it would have), then frees the memory.
    static void Wait();
};

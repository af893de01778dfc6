#pragma once

// Loads the GL library and Mesa's driver on a thread of its own while the
// main thread opens the display. Loading them (the driver brings LLVM) is
// most of a window's creation; SDL and Mesa load the same files again later
// and find them in memory. A file that is missing or not Mesa's only costs
// the attempt: the real load reports whatever it finds.
class GlDriverPreload final
{
public:
    // Once per process; later calls do nothing.
    static void Start();
    // Waits for the loads (a device waits before it makes its context).
    static void Wait();
};

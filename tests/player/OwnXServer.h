#pragma once
#include <string>

// An X server (Xvfb) for this test program alone: no other test's window
// lies over the game's, and no other game moves the pointer. DISPLAY names
// it from then on; it ends with the process.
class OwnXServer
{
public:
    // The server is started once; false, with the reason, when it is not
    // running.
    static bool Start(std::string& why);
};

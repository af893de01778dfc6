#pragma once
#include <AL/alc.h>
#include <thread>

// Opens the default output device and its context on a thread of its own:
// creating the context starts the device's mixer, which takes tens of
// milliseconds that start-up can spend on the window and the GL context
// instead. The first default-output open takes the pair; a pair nobody took
// is closed.
class AudioDeviceOpener
{
public:
    // Starts the open; does nothing while one is already prepared.
    static void Start();
    // Waits for the open; then hands the pair over (true) or, with none
    // prepared, leaves both untouched (false). A failed open hands over
    // null (no device) or a device without a context.
    static bool Take(ALCdevice*& pDevice, ALCcontext*& pContext);
    // Waits for the open and closes what was not taken.
    static void Discard();
    // Waits for the open, if one runs, keeping the pair for Take.
    static void Finish();

private:
    // Joins on destruction: a program that ends without closing the game
    // still waits for the open rather than terminating.
    static std::jthread m_Thread;
    static bool m_Prepared;
    static ALCdevice* m_pDevice;
    static ALCcontext* m_pContext;
};

#pragma once

// Opens the default output device and its context on a thread of its own:
// creating the context starts the device's mixer, which takes tens of
// milliseconds that start-up can spend on the window and the GL context
// instead. The first default-output open takes the pair (inside the audio
// layer, EarlyAudioDevice.h); a pair nobody took is closed. No OpenAL type
// shows here: the engine only starts and discards the open.
class AudioDeviceOpener
{
public:
    // Starts the open; does nothing while one is already prepared.
    static void Start();
    // Waits for the open and closes what was not taken.
    static void Discard();
    // Waits for the open, if one runs, keeping the pair for the taker.
    static void Finish();
};

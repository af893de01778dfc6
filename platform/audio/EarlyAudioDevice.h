#pragma once
#include <AL/alc.h>

// The audio layer's side of AudioDeviceOpener. Waits for the open; then
// hands the pair over (true) or, with none prepared, leaves both untouched
// (false). A failed open hands over null (no device) or a device without a
// context.
bool TakeEarlyAudioDevice(ALCdevice*& pDevice, ALCcontext*& pContext);

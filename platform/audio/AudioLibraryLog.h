#pragma once

// With no sound card, ALSA writes nine lines and OpenAL Soft one of its own
// to standard error while the sound device is sought, before the game's
// one-line warning says the same. What the two write while a device is
// opened is kept back and let through only when the device opened; what
// OpenAL writes at other times is passed on as it comes. A user's own
// ALSOFT_LOGFILE is left alone.
namespace AudioLibraryLog
{
// Before an open, on the thread that starts it. The first call must come
// before the first OpenAL call and while no other thread runs: it sets an
// environment variable that OpenAL reads once.
void Capture();
// On the thread that opens the device, right before the open (it may load
// ALSA's library, which the open would load anyway).
void HoldAlsaLines();
// After the open: what was kept goes to standard error when the device
// opened, and is dropped when none did.
void Opened(bool deviceOpened);
// Passes on what OpenAL wrote since the last call (each update, and once
// the device is closed).
void Forward();
}

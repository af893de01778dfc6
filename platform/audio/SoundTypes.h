#pragma once

// Vectors in the engine's left-handed space (x right, y up, z forward). The
// layer converts to the audio library's right-handed space itself.
struct SoundVector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Creation and playback mode bits of a sound.
enum SoundMode : unsigned
{
    SOUND_DEFAULT = 0x0, // 2D, no loop
    SOUND_LOOP_OFF = 0x1,
    SOUND_LOOP_NORMAL = 0x2,
    SOUND_2D = 0x4,
    SOUND_3D = 0x8,
    SOUND_CREATESTREAM = 0x10,
    SOUND_3D_INVERSEROLLOFF = 0x20, // gain min/distance (the default 3D rolloff)
    SOUND_3D_LINEARROLLOFF = 0x40,  // gain 1 up to min, falling linearly to 0 at max
};

enum SoundInitFlags : unsigned
{
    SOUND_INIT_NORMAL = 0x0,
};

enum class SoundOutput
{
    Auto,     // the default device; a silent output when none can be opened
    NoSound,  // mixes in real time and discards the result: calls succeed, nothing is heard
    Loopback, // mixes only when RenderSamples is called (tests)
};

// A sound made whole never takes more than this decoded (16-bit samples;
// over five minutes of a 48 kHz mono sound): a longer one streams from its
// file, and one whose file holds more than its header said is cut here.
constexpr long long SOUND_MAX_WHOLE_BYTES = 32ll << 20;

// Version the layer reports, in the packed 0xMMmmpppp form callers check.
constexpr unsigned SOUND_VERSION = 0x00010700;

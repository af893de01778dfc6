/*
 * Turns sound-layer result codes into one-sentence English messages for logs. The text table is
 * indexed by the code itself, and codes outside it get a fixed fallback.
 */
#include "platform/audio/SoundResult.h"

namespace
{
// Entry i is the text of SoundResult value i, so the order must follow the enum; the array's size
// is tied to SOUND_RESULT_COUNT.
const wchar_t* const kTexts[SOUND_RESULT_COUNT] = {
    L"No errors.",
    L"The sound system has not been initialized.",
    L"The sound system is already initialized.",
    L"An invalid parameter was passed to this function.",
    L"An invalid object handle was used (the channel has stopped, was stolen or its sound was released).",
    L"The sound file could not be found.",
    L"The sound file could not be read: it is damaged or truncated.",
    L"The sound file is of an unsupported format.",
    L"Not enough memory or resources.",
    L"The sound output could not be initialized.",
    L"The call needs a 3D sound or channel.",
    L"The requested operation is not supported.",
    L"The audio library reported an internal error.",
    L"The sound file is not a regular file (a folder, FIFO or device).",
    L"The sound file is larger than the limit for sound files.",
    L"The sound file cannot be read: permission denied.",
    L"The sound file's path is a loop of symbolic links.",
    L"The sound file's name is too long for the file system.",
    L"The sound file could not be read.",
    L"The sound file has more channels than are played (at most 64).",
    L"The sound file's sample rate is outside what is played (1,000 to 384,000 Hz).",
};
}

const wchar_t* SoundResultText(int result)
{
    // Negative codes and SOUND_RESULT_COUNT itself are outside the table.
    if (result < 0 || result >= SOUND_RESULT_COUNT)
        return L"Unknown error.";
    return kTexts[result];
}

#pragma once

// Result of every sound-layer call. Failures are returned, never thrown; the
// engine turns them into log lines with SoundResultText.
enum SoundResult : int
{
    SOUND_OK = 0,
    SOUND_ERR_UNINITIALIZED,
    SOUND_ERR_INITIALIZED,
    SOUND_ERR_INVALID_PARAM,
    SOUND_ERR_INVALID_HANDLE,
    SOUND_ERR_FILE_NOTFOUND,
    SOUND_ERR_FILE_BAD,
    SOUND_ERR_FORMAT,
    SOUND_ERR_MEMORY,
    SOUND_ERR_OUTPUT_INIT,
    SOUND_ERR_NEEDS3D,
    SOUND_ERR_UNSUPPORTED,
    SOUND_ERR_INTERNAL,
    SOUND_ERR_FILE_NOTREGULAR,
    SOUND_ERR_FILE_TOOLARGE,
    SOUND_ERR_FILE_NOACCESS,
    SOUND_ERR_FILE_LINKLOOP,
    SOUND_ERR_FILE_NAMETOOLONG,
    SOUND_ERR_FILE_READ,
    SOUND_ERR_CHANNELS,
    SOUND_ERR_SAMPLERATE,
    SOUND_RESULT_COUNT
};

// A sentence describing the code; codes outside the table read "Unknown error.".
const wchar_t* SoundResultText(int result);

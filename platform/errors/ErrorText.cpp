/*
 * Maps numeric result codes to fixed description texts for messages. A lookup table is built once
 * and searched first by the exact code. When that misses, a failing code of the Win32 facility is
 * searched again by its low 16 bits. Codes in neither form give no text.
 */
#include "platform/errors/ErrorText.h"

#include <unordered_map>

namespace
{
// The function-local static is built on the first call and shared by every later lookup, so the
// table is made only once.
const std::unordered_map<std::uint32_t, const wchar_t*>& Texts()
{
    static const std::unordered_map<std::uint32_t, const wchar_t*> texts = {
        {0u, L"The operation completed successfully.\n"},
        {ERROR_FILE_NOT_FOUND, L"The system cannot find the file specified.\n"},
        {ERROR_PATH_NOT_FOUND, L"The system cannot find the path specified.\n"},
        {5u, L"Access is denied.\n"},
        {6u, L"The handle is invalid.\n"},
        {8u, L"Not enough memory resources are available to process this command.\n"},
        {14u, L"Not enough memory resources are available to complete this operation.\n"},
        {ERROR_INVALID_DATA, L"The data is invalid.\n"},
        {ERROR_NOT_SUPPORTED, L"The request is not supported.\n"},
        {87u, L"The parameter is incorrect.\n"},
        {ERROR_INVALID_WINDOW_HANDLE, L"Invalid window handle.\n"},
        {1406u, L"Cannot create a top-level child window.\n"},
        {ERROR_CANNOT_FIND_WND_CLASS, L"Cannot find window class.\n"},
        {0x80004001u, L"Not implemented\n"},
        {0x80004002u, L"No such interface supported\n"},
        {0x80004003u, L"Invalid pointer\n"},
        {0x80004004u, L"Operation aborted\n"},
        {0x80004005u, L"Unspecified error\n"},
        {0x8000FFFFu, L"Catastrophic failure\n"},
        {0x887A0001u, L"The application made a call that is invalid. Either the parameters of the call or the state of "
                      L"some object was incorrect.\n"},
        {0x887A0002u, L"The object was not found.\n"},
        {0x887A0004u, L"The specified device interface or feature level is not supported on this system.\n"},
        {0x887A0005u, L"The GPU device instance has been suspended.\n"},
        {0x887C0002u, L"The file was not found.\n"},
    };
    return texts;
}
}

std::optional<std::wstring> SystemErrorText(std::uint32_t code)
{
    const auto& texts = Texts();
    // An exact match wins first, so codes listed whole, such as 0x80004005, are found directly.
    // 0x80070005 is not listed, but it has facility 7 and the high bit set, so it falls back to
    // entry 5, "Access is denied."
    if (auto it = texts.find(code); it != texts.end())
        return std::wstring(it->second);
    // HRESULTs of the Win32 facility carry a Win32 code in their low word.
    if (((code >> 16) & 0x1FFFu) == FACILITY_WIN32 && (code & 0x80000000u))
        if (auto it = texts.find(code & 0xFFFFu); it != texts.end())
            return std::wstring(it->second);
    // A code in neither form gets nothing. So does a Win32-facility code whose high bit is clear,
    // since only failing codes take the low-word fallback.
    return std::nullopt;
}

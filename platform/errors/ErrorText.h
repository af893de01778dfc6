#pragma once
#include "platform/errors/HResult.h"

#include <optional>
#include <string>

// The system's description of a result code, as FormatMessage would give it
// (ending in its own line break), or nothing for a code the table doesn't know.
// Plain Win32 codes and their HRESULT forms share one text.
std::optional<std::wstring> SystemErrorText(std::uint32_t code);

#include "engine/core/StdErrSink.h"

#include "platform/strings/WideString.h"

#include <cstdio>

void StdErrSink::Log(const std::wstring& line)
{
    // Names and paths in a line are bytes, mostly UTF-8: shown as their characters.
    const std::string text = ToUtf8(DecodeUtf8Bytes(line));
    std::fwrite(text.data(), 1, text.size(), stderr);
}

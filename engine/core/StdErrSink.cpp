#include "engine/core/StdErrSink.h"

#include "platform/strings/WideString.h"

#include <cstdio>

void StdErrSink::Log(const std::wstring& line)
{
    // The logger has decoded the line already (Logger::Log).
    const std::string text = ToUtf8(line);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

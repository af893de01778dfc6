#pragma once
#include <string>

// Receives every finished log line, prefix and trailing "\n" included.
class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void Log(const std::wstring& line) = 0;
};

#pragma once
#include "engine/core/LogSink.h"

// Writes each line to standard error, UTF-8 encoded: the only place INFO and
// WARNING lines can be read on this platform.
class StdErrSink final : public LogSink
{
public:
    void Log(const std::wstring& line) override;
};

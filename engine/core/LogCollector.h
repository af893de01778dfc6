#pragma once
#include "engine/core/Logger.h"

#include <string>
#include <vector>

// Holds back what this thread logs while it lives, so that the messages of
// one piece of work (reading one file) can be logged as they came or as one.
// Collectors nest: the innermost takes the messages.
class LogCollector final
{
public:
    struct Message
    {
        LogLevel Level;
        std::wstring Text;
    };

    LogCollector();
    // Logs whatever it still holds, as it came.
    ~LogCollector();
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    // Stops collecting and hands over what was collected; nothing of it is
    // logged by the collector any more.
    std::vector<Message> Stop();

    // Logger's hook: true when a collector of this thread took the message.
    static bool Collect(LogLevel level, const std::wstring& text);

private:
    LogCollector* m_pOuter;
    std::vector<Message> m_Messages;
    bool m_IsCollecting = true;
};

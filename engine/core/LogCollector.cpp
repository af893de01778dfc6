#include "engine/core/LogCollector.h"

namespace
{
// Per thread: a message logged on another thread belongs to no reading here.
thread_local LogCollector* t_pCurrent = nullptr;
}

LogCollector::LogCollector() : m_pOuter(t_pCurrent) { t_pCurrent = this; }

LogCollector::~LogCollector()
{
    for (const Message& message : Stop())
        Logger::Log(message.Level, message.Text);
}

std::vector<LogCollector::Message> LogCollector::Stop()
{
    if (m_IsCollecting)
    {
        m_IsCollecting = false;
        // Scopes end innermost first; one stopped early passes its place on.
        for (LogCollector** ppLink = &t_pCurrent; *ppLink; ppLink = &(*ppLink)->m_pOuter)
            if (*ppLink == this)
            {
                *ppLink = m_pOuter;
                break;
            }
    }
    std::vector<Message> messages;
    messages.swap(m_Messages);
    return messages;
}

bool LogCollector::Collect(LogLevel level, const std::wstring& text)
{
    if (!t_pCurrent)
        return false;
    t_pCurrent->m_Messages.push_back({level, text});
    return true;
}

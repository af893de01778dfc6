#include "engine/core/FileReport.h"

#include "platform/strings/WideString.h"

#include <unordered_set>

namespace
{
std::unordered_set<std::wstring>& FailedThisLoad()
{
    static std::unordered_set<std::wstring> failed;
    return failed;
}

std::wstring KeyOf(std::string_view kind, std::wstring_view path)
{
    return WidenBytes(kind) + L'\n' + std::wstring(path);
}

int Severity(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Error: return 3;
    case LogLevel::Warning: return 2;
    case LogLevel::FixMe: return 1;
    default: return 0;
    }
}
}

FileReport::FileReport(std::string_view kind, std::wstring_view path) : m_Key(KeyOf(kind, path)) {}

FileReport::~FileReport()
{
    std::vector<LogCollector::Message> messages = m_Collector.Stop();
    if (m_Succeeded)
    {
        FailedThisLoad().erase(m_Key);
        for (const LogCollector::Message& message : messages)
            Logger::Log(message.Level, message.Text);
        return;
    }
    if (!FailedThisLoad().insert(m_Key).second || messages.empty())
        return;
    LogLevel level = messages.front().Level;
    std::wstring text;
    for (const LogCollector::Message& message : messages)
    {
        if (Severity(message.Level) > Severity(level))
            level = message.Level;
        text += (text.empty() ? L"" : L"\n\n") + message.Text;
    }
    Logger::Log(level, text);
}

void FileReport::Succeeded() { m_Succeeded = true; }

bool FileReport::HasFailed(std::string_view kind, std::wstring_view path)
{
    return FailedThisLoad().contains(KeyOf(kind, path));
}

void FileReport::BeginLoad() { FailedThisLoad().clear(); }

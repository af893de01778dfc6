/*
 * Gathers the messages logged while one file of a given kind loads, then decides in the destructor
 * what to show. On success, the messages are logged and any failure record for that kind and path
 * is dropped. On failure, only the first report per key in a load is logged, as one merged message
 * at the highest severity. A failure whose text and file state match an earlier told one becomes a
 * one-line warning instead. BeginLoad starts a new load; Forget also drops the told failures.
 */
#include "engine/core/FileReport.h"

#include "platform/strings/WideString.h"

#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace
{
std::unordered_set<std::wstring>& FailedThisLoad()
{
    static std::unordered_set<std::wstring> failed;
    return failed;
}

// A failure told with its box, and the file as it was then.
struct ToldFailure
{
    std::wstring Text;
    std::string File;
};

std::unordered_map<std::wstring, ToldFailure>& ToldFailures()
{
    static std::unordered_map<std::wstring, ToldFailure> told;
    return told;
}

// Enough of the file's state to see that it changed: a mended, replaced or
// newly made file is told about again if it still fails.
std::string FileStateOf(std::wstring_view path)
{
    // Backslashes become '/' before stat, so paths written either way name the same file.
    std::string bytes = NarrowBytes(path);
    for (char& c : bytes)
        if (c == '\\')
            c = '/';
    struct stat info = {};
    if (::stat(bytes.c_str(), &info) != 0)
        return "absent";
    // The string is compared whole, so a change in any of inode, size or nanosecond modification
    // time counts as a new file state.
    return std::to_string(info.st_ino) + ' ' + std::to_string(info.st_size) + ' ' +
           std::to_string(info.st_mtim.tv_sec) + '.' + std::to_string(info.st_mtim.tv_nsec);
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

FileReport::FileReport(std::string_view kind, std::wstring_view path)
    : m_Kind(kind), m_Path(path), m_Key(KeyOf(kind, path))
{
}

FileReport::~FileReport()
{
    std::vector<LogCollector::Message> messages = m_Collector.Stop();
    if (m_Succeeded)
    {
        FailedThisLoad().erase(m_Key);
        ToldFailures().erase(m_Key);
        for (const LogCollector::Message& message : messages)
            Logger::Log(message.Level, message.Text);
        return;
    }
    // insert fails for a key already reported in this load, so repeats stay silent. An empty
    // collection has nothing to show.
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
    ToldFailure now{text, FileStateOf(m_Path)};
    ToldFailure& told = ToldFailures()[m_Key];
    if (told.Text == now.Text && told.File == now.File)
    {
        Logger::LogWarning(L"FileReport> The " + WidenBytes(m_Kind) + L" " + m_Path +
                           L" fails as in an earlier load (unchanged; reported then)");
        return;
    }
    told = std::move(now);
    Logger::Log(level, text);
}

void FileReport::Succeeded() { m_Succeeded = true; }

bool FileReport::HasFailed(std::string_view kind, std::wstring_view path)
{
    return FailedThisLoad().contains(KeyOf(kind, path));
}

void FileReport::BeginLoad() { FailedThisLoad().clear(); }

void FileReport::Forget()
{
    FailedThisLoad().clear();
    ToldFailures().clear();
}

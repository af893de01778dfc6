#include "engine/core/Logger.h"

#include "engine/core/LogCollector.h"
#include "engine/core/LogSink.h"
#include "platform/errors/ErrorText.h"
#include "platform/strings/WideString.h"
#include "platform/window/MessageBox.h"

#include <cstdarg>
#include <cwchar>

namespace
{
// What a box can hold: a box grows with its text and wraps nothing, and
// one larger than the X server can make (a 100,000-character line, some
// thousand lines) is never shown. Lines longer than any message's own are
// wrapped, at a space when one is near; past the last line that fits on a
// screen the rest is left to the log.
std::wstring BoxText(const std::wstring& text)
{
    std::wstring box;
    std::size_t at = 0;
    std::size_t lines = 0;
    bool done = false;
    while (!done && lines < Logger::BoxLineCount)
    {
        std::size_t end = text.find(L'\n', at);
        const bool broken = end != std::wstring::npos;
        if (!broken)
            end = text.size();
        std::size_t next = end + 1;
        done = !broken;
        if (end - at > Logger::BoxLineLength)
        {
            end = at + Logger::BoxLineLength;
            const std::size_t space = text.rfind(L' ', end);
            if (space != std::wstring::npos && space > at + Logger::BoxLineLength / 2)
                end = space;
            next = text[end] == L' ' ? end + 1 : end;
            done = false;
        }
        if (lines++ > 0)
            box.push_back(L'\n');
        box.append(text, at, end - at);
        at = next;
    }
    if (!done && at < text.size())
        box += L"\n[cut here: " + std::to_wstring(text.size() - at) +
               L" more characters; the log holds the whole message]";
    return box;
}
}

LogSink* Logger::m_pSinks[2] = {nullptr, nullptr};
wchar_t* Logger::m_pFormatBuffer = nullptr;
Logger::MessageBoxPresenter Logger::m_Presenter = &ShowMessageBox;

void Logger::Initialize()
{
    if (!m_pFormatBuffer)
        m_pFormatBuffer = new wchar_t[FormatBufferSize]{};
}

void Logger::Release()
{
    delete m_pSinks[0];
    m_pSinks[0] = nullptr;
    delete m_pSinks[1];
    m_pSinks[1] = nullptr;
    delete[] m_pFormatBuffer;
    m_pFormatBuffer = nullptr;
}

void Logger::Log(LogLevel level, const std::wstring& message)
{
    // Held back while a file is read: its messages may be shown as one.
    if (LogCollector::Collect(level, message))
        return;
    const wchar_t* prefix = L"";
    switch (level)
    {
    case LogLevel::Info: prefix = L"[INFO]    "; break;
    case LogLevel::Warning: prefix = L"[WARNING] "; break;
    case LogLevel::Error: prefix = L"[ERROR]   "; break;
    case LogLevel::FixMe: prefix = L"[FIX-ME]   "; break;
    default: break;
    }
    // Names and paths in a message come from data: shown as their
    // characters, never as controls for the terminal or the box.
    const std::wstring shown = VisibleText(message);
    const std::wstring line = prefix + shown + L"\n";
    for (LogSink* pSink : m_pSinks)
        if (pSink)
            pSink->Log(line);
    if (level == LogLevel::Error && m_Presenter)
        m_Presenter(BoxText(shown), L"ERROR");
}

void Logger::LogFormat(LogLevel level, const wchar_t* format, ...)
{
    Initialize();
    m_pFormatBuffer[0] = L'\0';
    va_list args;
    va_start(args, format);
    // A result that does not fit is cut at the buffer's end; the terminating
    // zero is forced so an overlong or failed format never reads past it.
    std::vswprintf(m_pFormatBuffer, FormatBufferSize, format, args);
    va_end(args);
    m_pFormatBuffer[FormatBufferSize - 1] = L'\0';
    Log(level, m_pFormatBuffer);
}

bool Logger::LogHResult(HRESULT hr, const std::wstring& origin)
{
    if (hr >= 0)
        return false;
    std::wstring text;
    if (!origin.empty())
        text = L">ORIGIN:\n" + origin + L"\n\n";
    text += L"ERROR:\n";
    HRESULT code = hr;
    if (HResultFacility(hr) == FACILITY_WINDOWS)
        code = static_cast<HRESULT>(static_cast<std::uint32_t>(hr) & 0xFFFFu);
    if (auto description = SystemErrorText(static_cast<std::uint32_t>(code)))
        text += *description;
    else
        text += L"Could not find a description for error " + std::to_wstring(code) + L".";
    Log(LogLevel::Error, text);
    return true;
}

void Logger::SetSink(int slot, LogSink* pSink)
{
    if (slot < 0 || slot > 1)
    {
        delete pSink;
        return;
    }
    if (m_pSinks[slot] != pSink)
        delete m_pSinks[slot];
    m_pSinks[slot] = pSink;
}

void Logger::SetMessageBoxPresenter(MessageBoxPresenter presenter) { m_Presenter = presenter; }

Logger::MessageBoxPresenter Logger::GetMessageBoxPresenter() { return m_Presenter; }

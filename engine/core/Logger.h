#pragma once
#include "platform/errors/HResult.h"

#include <string>

class LogSink;

enum LogLevel : int
{
    Info = 0x1,
    Warning = 0x2,
    Error = 0x4,
    FixMe = 0x8,
};

// Static logging. Each call builds one line (level prefix + message + "\n")
// for the sinks; an ERROR also shows a modal box captioned "ERROR". Lines
// and boxes show a message's characters (its bytes decoded as UTF-8) with
// control characters escaped (VisibleText); a box shows at most
// BoxLineCount lines of at most BoxLineLength characters and says where it
// was cut, while the line keeps the whole message.
// Wide printf rules apply to LogFormat: wide string arguments take %ls.
class Logger final
{
public:
    using MessageBoxPresenter = void (*)(const std::wstring& text, const std::wstring& caption);

    static void Initialize();
    static void Release();

    static void Log(LogLevel level, const std::wstring& message);
    static void LogInfo(const std::wstring& message) { Log(LogLevel::Info, message); }
    static void LogWarning(const std::wstring& message) { Log(LogLevel::Warning, message); }
    static void LogError(const std::wstring& message) { Log(LogLevel::Error, message); }
    static void LogFixMe(const std::wstring& message) { Log(LogLevel::FixMe, message); }
    static void LogFormat(LogLevel level, const wchar_t* format, ...);

    // False (nothing logged) when hr is not a failure; otherwise logs the
    // origin and the system's text for the code at ERROR and returns true.
    static bool LogHResult(HRESULT hr, const std::wstring& origin);

    // Two sink slots (0 and 1); the logger owns what it is given and deletes
    // a replaced sink.
    static void SetSink(int slot, LogSink* pSink);
    // Where ERROR boxes go; tests install one that records instead of blocking.
    static void SetMessageBoxPresenter(MessageBoxPresenter presenter);
    static MessageBoxPresenter GetMessageBoxPresenter();

    static constexpr int FormatBufferSize = 1024;
    static constexpr std::size_t BoxLineLength = 400;
    static constexpr std::size_t BoxLineCount = 50;

private:
    static LogSink* m_pSinks[2];
    static wchar_t* m_pFormatBuffer;
    static MessageBoxPresenter m_Presenter;
};

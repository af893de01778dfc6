#include "engine/core/Logger.h"
#include "platform/strings/WideString.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(Logger, PrefixesAndBoxesPerLevel)
{
    struct Case
    {
        LogLevel level;
        std::wstring line;
        bool box;
    };
    const Case cases[] = {
        {LogLevel::Info, L"[INFO]    m\n", false}, {LogLevel::Warning, L"[WARNING] m\n", false},
        {LogLevel::Error, L"[ERROR]   m\n", true}, {LogLevel::FixMe, L"[FIX-ME]   m\n", false},
        {static_cast<LogLevel>(3), L"m\n", false},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        Logger::Log(c.level, L"m");
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0], c.line);
        EXPECT_EQ(capture.Boxes().size(), c.box ? 1u : 0u) << c.line;
        if (c.box)
        {
            EXPECT_EQ(capture.Boxes()[0], L"m");
        }
    }
}

TEST(Logger, LogHResultSuccessLogsNothing)
{
    LogCapture capture;
    EXPECT_FALSE(Logger::LogHResult(S_OK, L"x"));
    EXPECT_FALSE(Logger::LogHResult(S_FALSE, L"x"));
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(capture.Boxes().empty());
}

TEST(Logger, LogHResultTexts)
{
    {
        LogCapture capture;
        EXPECT_TRUE(Logger::LogHResult(E_INVALIDARG, L""));
        ASSERT_EQ(capture.Boxes().size(), 1u);
        EXPECT_EQ(capture.Boxes()[0], L"ERROR:\nThe parameter is incorrect.\n");
    }
    {
        LogCapture capture;
        EXPECT_TRUE(Logger::LogHResult(-1, L"Feature level 10.0+ not supported on this device!"));
        ASSERT_EQ(capture.Boxes().size(), 1u);
        EXPECT_EQ(capture.Boxes()[0], L">ORIGIN:\nFeature level 10.0+ not supported on this device!\n\nERROR:\nCould "
                                      L"not find a description for error -1.");
        EXPECT_EQ(capture.Lines()[0], L"[ERROR]   " + capture.Boxes()[0] + L"\n");
    }
    {
        // Facility 8: looked up by the low 16 bits alone (5: access denied).
        LogCapture capture;
        Logger::LogHResult(MakeHResult(0x80080005u), L"o");
        EXPECT_EQ(capture.Boxes()[0], L">ORIGIN:\no\n\nERROR:\nAccess is denied.\n");
    }
    {
        // The low word alone is the code that the fallback names.
        LogCapture capture;
        Logger::LogHResult(MakeHResult(0x8008FFF0u), L"o");
        EXPECT_EQ(capture.Boxes()[0], L">ORIGIN:\no\n\nERROR:\nCould not find a description for error 65520.");
    }
}

TEST(Logger, LogFormatFormatsAndCutsOverlongResults)
{
    LogCapture capture;
    Logger::LogFormat(LogLevel::Warning, L"Material with ID %i not found! %ls", 7, L"wide");
    EXPECT_EQ(capture.Lines().back(), L"[WARNING] Material with ID 7 not found! wide\n");

    const std::wstring longText(5000, L'x');
    Logger::LogFormat(LogLevel::Info, L"%ls", longText.c_str());
    const std::wstring& line = capture.Lines().back();
    ASSERT_LE(line.size(), std::wstring(L"[INFO]    ").size() + Logger::FormatBufferSize);
    EXPECT_EQ(line.back(), L'\n');
    EXPECT_EQ(line.find_first_not_of(L'x', 10), line.size() - 1)
        << "only the cut text and the line break follow the prefix";
}

// Names and paths reach a line and a box as data wrote them: their control
// characters (which would clear, recolour or retitle a terminal, ring it,
// move its cursor or reverse the line) come out as visible escapes, in
// whichever form they came (bytes of the file, or characters set by code);
// ordinary non-ASCII text stays as it is, and so do the line breaks and
// tabs that lay a message out.
TEST(Logger, ControlCharactersOfNamesAreWrittenAsEscapes)
{
    const struct
    {
        std::wstring message;
        std::wstring shown;
    } cases[] = {
        {WidenBytes("Path: a\x1b[2Jb\x1b[31mc.dds"), L"Path: a\\x1b[2Jb\\x1b[31mc.dds"},
        {WidenBytes("Path: \x1b]0;title\x07.json"), L"Path: \\x1b]0;title\\x07.json"},
        {WidenBytes("a\rb\x7f\x01\x1f"), L"a\\x0db\\x7f\\x01\\x1f"},
        {WidenBytes("x\xe2\x80\xaey"), L"x\\u202ey"},                       // U+202E as UTF-8 bytes
        {L"x\u202a\u202d\u2066\u2069y", L"x\\u202a\\u202d\\u2066\\u2069y"}, // set by code
        {WidenBytes("a\xc2\x9b"
                    "2J\x9b"),
         L"a\\x9b2J\\x9b"}, // C1: as UTF-8, and a lone byte
        {L"a\u0085b", L"a\\x85b"},
        {WidenBytes("caf\xc3\xa9 \xe6\x97\xa5 \xe2\x80\x93"), L"caf\u00e9 \u65e5 \u2013"},
        {L"line\n\tnext", L"line\n\tnext"},
    };
    for (const auto& c : cases)
    {
        LogCapture capture;
        Logger::LogError(c.message);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0], L"[ERROR]   " + c.shown + L"\n");
        ASSERT_EQ(capture.Boxes().size(), 1u);
        EXPECT_EQ(capture.Boxes()[0], c.shown);
    }
}

// A box grows with its text and wraps nothing: a 100,000-character message
// would make one larger than the X server can make, and no box would show.
// The box shows what it can hold and says it was cut; the line keeps all.
TEST(Logger, ALongMessageIsCutInItsBoxAndWholeInItsLine)
{
    std::wstring words;
    while (words.size() < 100000)
        words += L"Resources/Textures/Part" + std::to_wstring(words.size()) + L".dds ";
    const std::wstring unbroken(100000, L'x');
    std::wstring manyLines;
    for (int i = 0; i < 500; ++i)
        manyLines += L"line " + std::to_wstring(i) + L"\n";
    for (const std::wstring* pMessage : std::initializer_list<const std::wstring*>{&words, &unbroken, &manyLines})
    {
        LogCapture capture;
        Logger::LogError(*pMessage);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0], L"[ERROR]   " + *pMessage + L"\n");
        ASSERT_EQ(capture.Boxes().size(), 1u);
        const std::wstring& box = capture.Boxes()[0];
        std::vector<std::wstring> lines;
        for (std::size_t at = 0; at <= box.size();)
        {
            const std::size_t end = std::min(box.find(L'\n', at), box.size());
            lines.push_back(box.substr(at, end - at));
            at = end + 1;
        }
        EXPECT_LE(lines.size(), Logger::BoxLineCount + 1);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            EXPECT_LE(lines[i].size(), Logger::BoxLineLength) << i;
        // What it shows is the message's start, in order, and then the cut.
        std::wstring shown;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            shown += lines[i];
        std::wstring whole = *pMessage;
        std::erase_if(whole, [](wchar_t c) { return c == L'\n' || c == L' '; });
        std::erase_if(shown, [](wchar_t c) { return c == L' '; });
        EXPECT_EQ(whole.substr(0, shown.size()), shown);
        EXPECT_TRUE(lines.back().starts_with(L"[cut here: ")) << lines.back();
        EXPECT_TRUE(lines.back().ends_with(L" more characters; the log holds the whole message]")) << lines.back();
    }
    // Words are not split where a space is near: a line ends before one.
    LogCapture capture;
    Logger::LogError(words.substr(0, 1000));
    const std::wstring first = capture.Boxes()[0].substr(0, capture.Boxes()[0].find(L'\n'));
    EXPECT_EQ(words.at(first.size()), L' ') << first;
}

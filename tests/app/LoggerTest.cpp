#include "engine/core/Logger.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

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

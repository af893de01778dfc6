/*
 * Keeps the run's recorded log lines and error boxes in static vectors. Each LogCapture clears
 * both, puts a sink that appends every logged line into sink slot 1, and empties that slot when it
 * is destroyed. Contains is a plain substring search over the lines.
 */
#include "tests/support/LogCapture.h"

#include "engine/core/LogSink.h"
#include "engine/core/Logger.h"

namespace testsupport
{
std::vector<std::wstring>& RecordedBoxes()
{
    // A function-local static exists on first use, whichever file calls it first.
    static std::vector<std::wstring> boxes;
    return boxes;
}
std::vector<std::wstring>& RecordedLines()
{
    static std::vector<std::wstring> lines;
    return lines;
}
}

namespace
{
class RecordingSink final : public LogSink
{
public:
    void Log(const std::wstring& line) override { testsupport::RecordedLines().push_back(line); }
};
}

LogCapture::LogCapture()
{
    Clear();
    // The destructor empties this same slot, so when captures are nested the inner one's end stops
    // the outer one's recording.
    Logger::SetSink(1, new RecordingSink);
}

LogCapture::~LogCapture() { Logger::SetSink(1, nullptr); }

const std::vector<std::wstring>& LogCapture::Lines() const { return testsupport::RecordedLines(); }
const std::vector<std::wstring>& LogCapture::Boxes() const { return testsupport::RecordedBoxes(); }

bool LogCapture::Contains(const std::wstring& fragment) const
{
    for (const auto& line : Lines())
        if (line.find(fragment) != std::wstring::npos)
            return true;
    return false;
}

void LogCapture::Clear()
{
    testsupport::RecordedLines().clear();
    testsupport::RecordedBoxes().clear();
}

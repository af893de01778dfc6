#pragma once
#include <string>
#include <vector>

// Records every log line and every ERROR box for the lifetime of the object.
// The test main installs box recording for the whole run, so no test blocks.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::wstring>& Lines() const;
    const std::vector<std::wstring>& Boxes() const;
    bool Contains(const std::wstring& fragment) const;
    void Clear();
};

namespace testsupport
{
// Boxes shown since the start of the run (captions are always "ERROR").
std::vector<std::wstring>& RecordedBoxes();
std::vector<std::wstring>& RecordedLines();
}

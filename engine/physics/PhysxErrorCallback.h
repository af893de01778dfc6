#pragma once
#include "platform/physics/PhysErrors.h"

#include <string>

// Turns the physics layer's reports into log lines: debug info as INFO,
// debug and performance warnings as WARNING, everything else as ERROR.
class PhysxErrorCallback final : public PhysErrorCallback
{
public:
    void ReportError(int code, const char* message, const char* file, int line) override;
    static std::wstring FormatReport(int code, const char* message, const char* file, int line);
};

#pragma once

// Where the layer's own failures go (a refused shape, a bad mesh stream...).
// Codes are PhysErrorCode values. The engine installs one process-wide
// callback; without one, reports go to standard error.
class PhysErrorCallback
{
public:
    virtual ~PhysErrorCallback() = default;
    virtual void ReportError(int code, const char* message, const char* file, int line) = 0;
};

void PhysSetErrorCallback(PhysErrorCallback* pCallback);
PhysErrorCallback* PhysGetErrorCallback();
void PhysReportError(int code, const char* message, const char* file, int line);

#define PHYS_REPORT(code, message) PhysReportError((code), (message), __FILE__, __LINE__)

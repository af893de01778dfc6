/*
 * Keeps one process-wide error callback in a file-local pointer; each report goes to it when set,
 * and otherwise is printed to standard error with code, file and line.
 */
#include "platform/physics/PhysErrors.h"

#include <cstdio>

namespace
{
PhysErrorCallback* g_pErrorCallback = nullptr;
}

void PhysSetErrorCallback(PhysErrorCallback* pCallback) { g_pErrorCallback = pCallback; }

PhysErrorCallback* PhysGetErrorCallback() { return g_pErrorCallback; }

void PhysReportError(int code, const char* message, const char* file, int line)
{
    if (g_pErrorCallback)
        g_pErrorCallback->ReportError(code, message, file, line);
    else
        std::fprintf(stderr, "physics (%d): %s (%s:%d)\n", code, message, file, line);
}

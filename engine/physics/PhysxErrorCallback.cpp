/*
 * Builds a four-line report from a physics error and logs it at a level chosen by the error code.
 */
#include "engine/physics/PhysxErrorCallback.h"

#include "engine/core/Logger.h"
#include "platform/physics/PhysTypes.h"
#include "platform/strings/WideString.h"

std::wstring PhysxErrorCallback::FormatReport(int code, const char* message, const char* file, int line)
{
    std::wstring text = L"PHYSX CALLBACK REPORT:\n";
    text += L"Error Code: " + std::to_wstring(code) + L"\n";
    // A null message or file gives empty text instead of being read.
    text += L"Message: " + WidenBytes(message ? message : "") + L"\n";
    text += L"File: " + WidenBytes(file ? file : "") + L" (line: " + std::to_wstring(line) + L")";
    return text;
}

void PhysxErrorCallback::ReportError(int code, const char* message, const char* file, int line)
{
    const std::wstring text = FormatReport(code, message, file, line);
    switch (code)
    {
    case PhysErrorCode::DebugInfo: Logger::LogInfo(text); break;
    case PhysErrorCode::DebugWarning:
    case PhysErrorCode::PerfWarning: Logger::LogWarning(text); break;
    // Any other code, unknown ones included, is logged as an error.
    default: Logger::LogError(text); break;
    }
}

#pragma once
// The one way into rapidjson: every file that uses rapidjson includes this
// header, never a rapidjson header directly, so the settings below hold for
// every translation unit alike.

#if defined(RAPIDJSON_RAPIDJSON_H_) && !defined(TARNWICK_RAPIDJSON_CONFIGURED)
#error "include game/json/RapidJson.h before any rapidjson header"
#endif
#define TARNWICK_RAPIDJSON_CONFIGURED 1

// rapidjson's own checks abort the process (or, with NDEBUG, silently run on
// into the wrong union member). Our readers test every type before reading,
// so a failed check means a bug of ours: log it and carry on, never abort.
void JsonReportFailedCheck(const char* expression);
#define RAPIDJSON_ASSERT(x) ((x) ? static_cast<void>(0) : JsonReportFailedCheck(#x))
#define RAPIDJSON_HAS_STDSTRING 1

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using JsonAllocator = rapidjson::Document::AllocatorType;

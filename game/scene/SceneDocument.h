#pragma once
#include "game/json/RapidJson.h"

#include <string>

// Reading a scene or prefab file into a JSON document, distrusting it.
namespace SceneDocument
{
// The whole file as bytes; a file that cannot be opened reads as empty.
std::string ReadFile(const std::string& path);
// Parses without recursion (a deeply nested file cannot exhaust the stack).
// Text that does not parse, or whose root is no object, is reported as an
// ERROR naming the file, the error and its byte offset, and leaves the
// document an empty object: true only for a clean parse.
bool Parse(const std::string& text, rapidjson::Document& document, const std::wstring& fileName);
}

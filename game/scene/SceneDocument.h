#pragma once
#include "engine/core/LevelBudget.h"
#include "game/json/RapidJson.h"

#include <string>

// Reading a scene or prefab file into a JSON document, distrusting it.
namespace SceneDocument
{
// The whole file as bytes. A file that cannot be read (missing, no regular
// file, larger than the limit for text files) reads as empty, and the reason
// goes to *pReason when it is given.
std::string ReadFile(const std::string& path, std::string* pReason = nullptr);
// Why ReadFile would fail for a level or prefab at path, found without
// reading it (a FIFO is not waited for): empty when path ends in ".json"
// and opens as a regular file within the limit for text files.
std::string FileProblem(const std::string& path);
enum class ParseOutcome
{
    Parsed,
    Malformed,  // reported as an ERROR
    OverBudget, // the level's budget of parsed files told (once per load)
};

// Why a file's text holds no level or prefab, found without building a
// document: "empty", "only white space", "does not parse: ... (at byte N)"
// or "holds no JSON object"; empty when it parses to an object.
std::string TextProblem(const std::string& text);
// Parses without recursion (a deeply nested file cannot exhaust the stack).
// Text that does not parse, or whose root is no object, is reported as an
// ERROR naming the file, the error and its byte offset. What the parse
// allocates is drawn from the level's budget of parsed files as it goes (a
// few bytes of text can take dozens in values), and a parse that would pass
// what is left stops there. Either failure leaves the document an empty
// object. *pHeld, when given, takes what the document holds from then on.
ParseOutcome ParseCounted(const std::string& text, rapidjson::Document& document, const std::wstring& fileName,
                          LevelBudget::Grant* pHeld);
// ParseCounted holding nothing past the call: true only for a clean parse.
bool Parse(const std::string& text, rapidjson::Document& document, const std::wstring& fileName);
}

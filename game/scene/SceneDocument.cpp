#include "game/scene/SceneDocument.h"

#include "engine/core/Logger.h"
#include "platform/strings/WideString.h"

#include <fstream>
#include <rapidjson/error/en.h>

namespace SceneDocument
{
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return {};
    // One read into a buffer of the file's size: growing the text piece by
    // piece costs more than parsing a big level. A file that is not seekable
    // (or changes meanwhile) is read on to its end.
    std::string text;
    const std::streamoff size = file.tellg();
    file.clear();
    file.seekg(0);
    if (size > 0 && file)
    {
        text.resize(static_cast<std::size_t>(size));
        file.read(text.data(), size);
        text.resize(static_cast<std::size_t>(file.gcount()));
    }
    file.clear();
    char block[4096];
    while (file.read(block, sizeof block) || file.gcount() > 0)
        text.append(block, static_cast<std::size_t>(file.gcount()));
    return text;
}

bool Parse(const std::string& text, rapidjson::Document& document, const std::wstring& fileName)
{
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError())
    {
        Logger::LogError(L"JSON file " + fileName + L" does not parse: " +
                         WidenBytes(rapidjson::GetParseError_En(document.GetParseError())) + L" (at byte " +
                         std::to_wstring(document.GetErrorOffset()) + L")");
        document.SetObject();
        return false;
    }
    if (!document.IsObject())
    {
        Logger::LogError(L"JSON file " + fileName + L" does not hold a JSON object");
        document.SetObject();
        return false;
    }
    return true;
}
}

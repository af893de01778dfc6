#include "game/scene/SceneDocument.h"

#include <rapidjson/error/en.h>

#include "engine/core/Logger.h"
#include "platform/strings/WideString.h"

#include <fstream>
#include <iterator>

namespace SceneDocument
{
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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

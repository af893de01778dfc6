#include "game/scene/SceneDocument.h"

#include "engine/core/Logger.h"
#include "platform/files/RegularFile.h"
#include "platform/strings/WideString.h"

#include <rapidjson/error/en.h>
#include <string_view>
#include <unistd.h>

namespace SceneDocument
{
std::string ReadFile(const std::string& path, std::string* pReason)
{
    // A FIFO or a device named as a level or prefab would block the game in
    // its open or be read until memory runs out.
    std::string text;
    const RegularFile::Status status = RegularFile::Read(path, RegularFile::TextLimit, text);
    if (status != RegularFile::Status::Ok && pReason)
        *pReason = RegularFile::StatusText(status, path);
    return text;
}

std::string FileProblem(const std::string& path)
{
    constexpr std::string_view extension = ".json";
    if (path.size() <= extension.size() ||
        path.compare(path.size() - extension.size(), extension.size(), extension) != 0)
        return "not a .json file";
    // A zero byte would cut the path short at the file system.
    if (path.find('\0') != std::string::npos)
        return "holds a zero character";
    int fd = -1;
    const RegularFile::Status status = RegularFile::Open(path, RegularFile::TextLimit, fd);
    if (fd >= 0)
        ::close(fd);
    return status == RegularFile::Status::Ok ? std::string() : RegularFile::StatusText(status, path);
}

std::string TextProblem(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (text.empty())
        return "empty";
    if (first == std::string::npos)
        return "only white space";
    rapidjson::Reader reader;
    rapidjson::BaseReaderHandler<> ignore;
    rapidjson::MemoryStream stream(text.data(), text.size());
    const rapidjson::ParseResult result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, ignore);
    if (result.IsError())
        return std::string("does not parse: ") + rapidjson::GetParseError_En(result.Code()) + " (at byte " +
               std::to_string(result.Offset()) + ")";
    return text[first] == '{' ? std::string() : "holds no JSON object";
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

#include "game/scene/SceneDocument.h"

#include "engine/core/Logger.h"
#include "platform/files/RegularFile.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <rapidjson/error/en.h>
#include <string_view>
#include <unistd.h>

namespace
{
// The text as rapidjson's input stream, which looks at what the parse holds
// every CheckInterval bytes and ends the text early once that passes what is
// allowed. The figure is the document's pool and its stack, with half as
// much again for the stack's growth and the reader's own stack (at most
// 8 bytes per open array or object, each of which is a value of 16 on the
// document's stack). Between two looks the parse grows by a few MiB at most.
class WatchedText
{
public:
    using Ch = char;
    static constexpr std::size_t CheckInterval = 64 * 1024;

    WatchedText(const std::string& text, rapidjson::Document& document, std::uint64_t allowed)
        : m_pBegin(text.data()),
          m_pNext(text.data()),
          m_pEnd(text.data() + text.size()),
          m_pCheck(text.data()),
          m_pDocument(&document),
          m_Allowed(allowed)
    {
        // As rapidjson's own memory stream does, a UTF-8 byte order mark is skipped.
        if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            m_pNext += 3;
    }

    Ch Peek() const { return m_pNext != m_pEnd ? *m_pNext : '\0'; }
    Ch Take()
    {
        if (m_pNext == m_pEnd)
            return '\0';
        if (m_pNext >= m_pCheck)
            Check();
        return *m_pNext++;
    }
    std::size_t Tell() const { return static_cast<std::size_t>(m_pNext - m_pBegin); }
    // Only an in-place parse writes to its stream.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

    bool IsOver() const { return m_Over; }
    std::uint64_t GetHeld() const { return m_Held; }
    // The document's figure now (the stack is empty once the parse ended).
    std::uint64_t Measure() const
    {
        return m_pDocument->GetAllocator().Capacity() + m_pDocument->GetStackCapacity() * 3 / 2;
    }

private:
    void Check()
    {
        m_Held = Measure();
        if (m_Held > m_Allowed)
        {
            // This character is the last one the reader gets.
            m_Over = true;
            m_pEnd = m_pNext + 1;
        }
        m_pCheck = m_pNext + std::min<std::size_t>(CheckInterval, static_cast<std::size_t>(m_pEnd - m_pNext));
    }

    const Ch* m_pBegin;
    const Ch* m_pNext;
    const Ch* m_pEnd;
    const Ch* m_pCheck;
    rapidjson::Document* m_pDocument;
    std::uint64_t m_Allowed;
    std::uint64_t m_Held = 0;
    bool m_Over = false;
};

void Empty(rapidjson::Document& document)
{
    // A fresh document frees the pool and the stack a cut parse left.
    rapidjson::Document fresh;
    document.Swap(fresh);
    document.SetObject();
}
}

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
}

namespace SceneDocument
{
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

ParseOutcome ParseCounted(const std::string& text, rapidjson::Document& document, const std::wstring& fileName,
                          LevelBudget::Grant* pHeld)
{
    constexpr auto Kind = LevelBudget::Kind::DocumentBytes;
    const std::uint64_t allowed = LevelBudget::GetLeft(Kind);
    bool over = false;
    std::uint64_t held = 0;
    // No shape of text takes more than about 20 bytes a byte parsed (values
    // of 16 bytes on a growing stack, then in the pool): text far below what
    // is left needs no watching, and the shipped levels are.
    constexpr std::uint64_t MostPerByte = 64;
    if (allowed == LevelBudget::NoLimit || text.size() * MostPerByte + WatchedText::CheckInterval <= allowed)
    {
        document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        if (allowed != LevelBudget::NoLimit)
            held = document.GetAllocator().Capacity();
    }
    else
    {
        WatchedText stream(text, document, allowed);
        document.ParseStream<rapidjson::kParseIterativeFlag, rapidjson::UTF8<>>(stream);
        held = stream.Measure();
        over = stream.IsOver() || held > allowed;
        if (over)
            held = std::max(held, stream.GetHeld());
    }
    if (over)
    {
        LevelBudget::Refuse(Kind, held, allowed, L"JSON file " + fileName);
        Empty(document);
        return ParseOutcome::OverBudget;
    }
    if (document.HasParseError())
    {
        Logger::LogError(L"JSON file " + fileName + L" does not parse: " +
                         WidenBytes(rapidjson::GetParseError_En(document.GetParseError())) + L" (at byte " +
                         std::to_wstring(document.GetErrorOffset()) + L")");
        Empty(document);
        return ParseOutcome::Malformed;
    }
    if (!document.IsObject())
    {
        Logger::LogError(L"JSON file " + fileName + L" does not hold a JSON object");
        Empty(document);
        return ParseOutcome::Malformed;
    }
    if (pHeld)
        *pHeld = LevelBudget::TakeQuietly(Kind, held, held);
    return ParseOutcome::Parsed;
}

bool Parse(const std::string& text, rapidjson::Document& document, const std::wstring& fileName)
{
    return ParseCounted(text, document, fileName, nullptr) == ParseOutcome::Parsed;
}
}

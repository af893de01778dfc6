#include "platform/effects/EffectIncluder.h"

#include "platform/effects/FxLexer.h"
#include "platform/effects/Sha256.h"
#include "platform/files/RegularFile.h"

#include <cctype>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace
{
std::string DirectoryOf(const std::string& path)
{
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Spelled without "." and "..", so that a loop through "./a.fxh" repeats
// the same text.
std::string Normal(const std::string& path)
{
    return path.empty() ? path : std::filesystem::path(path).lexically_normal().string();
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The one entry of the path's folder whose name differs from the path's only
// in letter case; empty when there is none or more than one.
std::string OtherCase(const std::string& path)
{
    const std::filesystem::path wanted(path);
    const std::string name = wanted.filename().string();
    const std::filesystem::path folder = wanted.has_parent_path() ? wanted.parent_path() : ".";
    std::error_code error;
    std::string found;
    int matches = 0;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (EqualNoCase(it->path().filename().string(), name))
        {
            ++matches;
            found = (wanted.has_parent_path() ? DirectoryOf(path) : std::string()) + it->path().filename().string();
        }
    return matches == 1 ? found : std::string();
}

void Identify(const std::string& path, dev_t& device, ino_t& inode)
{
    struct stat info = {};
    if (!path.empty() && ::stat(path.c_str(), &info) == 0)
    {
        device = info.st_dev;
        inode = info.st_ino;
    }
}
}

EffectIncluder::EffectIncluder(std::string mainName)
{
    m_Main.Path = Normal(mainName);
    Identify(mainName, m_Main.Device, m_Main.Inode);
}

glslang::TShader::Includer::IncludeResult* EffectIncluder::includeLocal(const char* headerName,
                                                                        const char* includerName, size_t depth)
{
    m_LastFailure.reset();
    IncludeResult* result = Resolve(headerName, includerName ? includerName : "", depth);
    if (!result || result->headerName.empty())
        m_LastFailure = Failure{headerName, includerName ? includerName : "", depth,
                                result ? std::string(result->headerData, result->headerLength) : std::string()};
    return result;
}

glslang::TShader::Includer::IncludeResult* EffectIncluder::includeSystem(const char* headerName,
                                                                         const char* includerName, size_t depth)
{
    // glslang asks here again after a "name" it could not include: the
    // answer is the same, without reading or warning twice.
    if (m_LastFailure && m_LastFailure->Header == headerName &&
        m_LastFailure->Includer == (includerName ? includerName : "") && m_LastFailure->Depth == depth)
    {
        const std::string message = m_LastFailure->Message;
        m_LastFailure.reset();
        return message.empty() ? nullptr : Refuse(message);
    }
    return Resolve(headerName, includerName ? includerName : "", depth);
}

void EffectIncluder::releaseInclude(IncludeResult* result)
{
    if (result)
    {
        delete static_cast<std::string*>(result->userData);
        delete result;
    }
}

glslang::TShader::Includer::IncludeResult* EffectIncluder::Resolve(const std::string& header,
                                                                   const std::string& includer, size_t depth)
{
    std::string name = header;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const std::string path = name.empty() || name[0] == '/' ? name : DirectoryOf(includer) + name;

    // The includes still open are those above this one's level.
    if (depth >= 1 && m_Open.size() > depth - 1)
        m_Open.resize(depth - 1);
    if (depth > MaxDepth || ++m_Count > MaxIncludes)
    {
        std::vector<Level> chain{m_Main};
        chain.insert(chain.end(), m_Open.begin(), m_Open.end());
        Level next{Normal(path)};
        Identify(path, next.Device, next.Inode);
        chain.push_back(next);
        const std::string loop = Loop(chain);
        const std::string message = !loop.empty() ? "include loop: " + loop
                                    : depth > MaxDepth
                                        ? "includes nested more than " + std::to_string(MaxDepth) + " deep"
                                        : "more than " + std::to_string(MaxIncludes) + " includes";
        // A fault met again on another way through the includes (each of
        // a diamond's files including the next twice) is told once: past
        // the first, the include reads as empty, and no file is read.
        if (!m_Told.insert(message).second)
            return Empty(path.empty() ? header : path);
        return Refuse(message);
    }

    // Beside the including file first, then in the working folder; the
    // first place that holds the name (in any letter case) decides.
    std::vector<std::string> places{path};
    if (!name.empty() && name[0] != '/' && Normal(name) != Normal(path))
        places.push_back(name);
    for (const std::string& place : places)
        if (IncludeResult* result = ReadAt(place, includer))
            return result;
    return nullptr;
}

// The include at path (or, missing, the one file of its folder that differs
// from it only in letter case); null when neither exists.
glslang::TShader::Includer::IncludeResult* EffectIncluder::ReadAt(const std::string& path, const std::string& includer)
{
    const std::size_t room = RegularFile::TextLimit - m_Bytes;
    std::string text;
    RegularFile::Status status = RegularFile::Read(path, room, text);
    if (status == RegularFile::Status::NotFound)
    {
        Record(path, "");
        const std::string other = OtherCase(path);
        if (other.empty())
            return nullptr;
        status = RegularFile::Read(other, room, text);
        if (status == RegularFile::Status::Ok)
        {
            m_Warnings += includer + ": warning: '" + path + "' does not exist; using '" + other +
                          "', which differs only in letter case\n";
            return Accept(other, std::move(text));
        }
        return Refuse(other + ": " + RegularFile::StatusText(status, other));
    }
    if (status == RegularFile::Status::Ok)
        return Accept(path, std::move(text));
    if (status == RegularFile::Status::TooLarge && m_Bytes > 0)
        return Refuse(path + ": the includes together are larger than the limit for effect text");
    return Refuse(path + ": " + RegularFile::StatusText(status, path));
}

glslang::TShader::Includer::IncludeResult* EffectIncluder::Accept(const std::string& path, std::string&& text)
{
    m_Bytes += text.size();
    Record(path, Sha256::Of(text));
    FxLexer::SoftenEscapedQuotes(text);
    Level level{Normal(path)};
    Identify(path, level.Device, level.Inode);
    m_Open.push_back(level);
    auto* content = new std::string(std::move(text));
    return new IncludeResult(path, content->data(), content->size(), content);
}

glslang::TShader::Includer::IncludeResult* EffectIncluder::Empty(const std::string& path)
{
    auto* content = new std::string();
    return new IncludeResult(path.empty() ? "?" : path, content->data(), 0, content);
}

// An empty header name tells glslang that the include failed; the text is
// its message.
glslang::TShader::Includer::IncludeResult* EffectIncluder::Refuse(const std::string& message)
{
    auto* content = new std::string(message);
    return new IncludeResult("", content->data(), content->size(), content);
}

// The first file that comes round again on the chain, and the way round:
// "a.fxh -> b.fxh -> a.fxh"; empty when every file on it is another.
std::string EffectIncluder::Loop(const std::vector<Level>& chain) const
{
    auto same = [](const Level& a, const Level& b)
    { return a.Inode != 0 || b.Inode != 0 ? a.Device == b.Device && a.Inode == b.Inode : a.Path == b.Path; };
    for (std::size_t j = 1; j < chain.size(); ++j)
        for (std::size_t i = 0; i < j; ++i)
            if (same(chain[i], chain[j]))
            {
                if (j == i + 1)
                    return "'" + chain[i].Path + "' includes itself";
                std::string way;
                for (std::size_t k = i; k <= j; ++k)
                    way += (k == i ? "'" : " -> '") + chain[k].Path + "'";
                return way;
            }
    return {};
}

void EffectIncluder::Record(const std::string& path, const std::string& hash)
{
    m_Files.emplace_back(path, hash);
    if (m_Observer)
        m_Observer(path, hash);
}

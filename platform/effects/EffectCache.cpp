/*
 * Keeps compiled effects as files in one folder, one per key. A file holds the magic line, the
 * key, the hex SHA-256 of the payload and the EffectArchive payload, with a newline after the key
 * and the hash; Load checks those in that order, decodes, then checks the recorded includes
 * against the disk. Store writes a per-process temporary file and renames it into place. An empty
 * folder turns loading, storing and removing off.
 */
#include "platform/effects/EffectCache.h"

#include "platform/effects/EffectArchive.h"
#include "platform/effects/EffectCompiler.h"
#include "platform/effects/Sha256.h"
#include "platform/files/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A file that does not start with exactly this text is treated as absent.
constexpr std::string_view kMagic = "tarnwick effect cache 1\n";

// mkdir -p; false when the folder cannot be made.
bool MakeFolders(const std::string& folder)
{
    // Makes each prefix that ends before a '/', then the whole path: "/a/b" makes "/a" then
    // "/a/b"; starting at 1 skips the empty prefix of an absolute path, and parts that already
    // exist are fine.
    for (std::size_t at = 1; at <= folder.size(); ++at)
        if (at == folder.size() || folder[at] == '/')
        {
            const std::string part = folder.substr(0, at);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    struct stat st
    {
    };
    // Judged by the final stat, so a path that exists as a regular file fails.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}

std::string EffectCache::DefaultFolder()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Only absolute values count; an empty or relative one falls through to the next choice.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/tarnwick";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.cache/tarnwick";
    return {};
}

std::string EffectCache::Key(const std::string& name, const std::string& source)
{
    Sha256 h;
    // The compiler versions are hashed in, so a new compiler gives new keys and older entries are
    // never loaded.
    h.AddField(EffectCompiler::Versions());
    h.AddField(name);
    h.AddField(source);
    return h.Hex();
}

std::string EffectCache::PathOf(const std::string& key) const { return m_Folder + "/" + key + ".fxc"; }

bool EffectCache::Load(const std::string& key, CompiledEffect& out) const
{
    if (m_Folder.empty())
        return false;
    std::string text;
    if (RegularFile::Read(PathOf(key), RegularFile::BinaryLimit, text) != RegularFile::Status::Ok)
        return false;
    // magic, key, hash of the payload, payload
    const std::size_t head = kMagic.size() + 64 + 1 + 64 + 1;
    if (text.size() < head || std::string_view(text).substr(0, kMagic.size()) != kMagic ||
        text.compare(kMagic.size(), 64, key) != 0)
        return false;
    const std::string_view payload = std::string_view(text).substr(head);
    // The payload hash starts after the magic, the 64-character key and its newline.
    if (text.compare(kMagic.size() + 65, 64, Sha256::Of(payload)) != 0)
        return false;
    CompiledEffect effect;
    // out is left untouched on every failure.
    if (!EffectArchive::Read(payload, effect) || !IncludesUnchanged(effect.Includes))
        return false;
    out = std::move(effect);
    return true;
}

bool EffectCache::IncludesUnchanged(const std::vector<std::pair<std::string, std::string>>& includes)
{
    for (const auto& [path, hash] : includes)
    {
        std::string included;
        const RegularFile::Status status = RegularFile::Read(path, RegularFile::TextLimit, included);
        // An empty hash records a file that was absent at compile time, and the entry holds only
        // while it is still absent; otherwise the file must read and hash the same.
        if (hash.empty() ? status != RegularFile::Status::NotFound
                         : status != RegularFile::Status::Ok || Sha256::Of(included) != hash)
            return false;
    }
    return true;
}

void EffectCache::Remove(const std::string& key) const
{
    if (!m_Folder.empty())
        std::remove(PathOf(key).c_str());
}

bool EffectCache::Store(const std::string& key, const CompiledEffect& effect) const
{
    if (m_Folder.empty() || !MakeFolders(m_Folder))
        return false;
    const std::string payload = EffectArchive::Write(effect);
    std::string text(kMagic);
    text += key + "\n" + Sha256::Of(payload) + "\n";
    text += payload;
    // Written aside and renamed: a reader sees the old entry or the whole new one.
    const std::string path = PathOf(key);
    // The process id keeps concurrent writers of the same key from sharing one temporary file.
    const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0)
    {
        // Any failure leaves no temporary file behind and the old entry, if any, in place.
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

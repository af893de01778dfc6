#pragma once
#include "platform/effects/CompiledEffect.h"

#include <string>
#include <utility>
#include <vector>

// Compiled effects on disk, one file per effect text. The key is a hash of
// the compiler versions, the effect's name and its text; an entry also
// records its includes, and is used only while each still has the text it
// was compiled with. Anything damaged or not matching is treated as absent;
// every failure to write only means compiling again next time.
class EffectCache
{
public:
    explicit EffectCache(std::string folder) : m_Folder(std::move(folder)) {}

    static std::string Key(const std::string& name, const std::string& source);
    bool Load(const std::string& key, CompiledEffect& out) const;
    bool Store(const std::string& key, const CompiledEffect& effect) const;
    // Drops an entry, for one that does not build on this machine.
    void Remove(const std::string& key) const;
    std::string PathOf(const std::string& key) const;
    // $XDG_CACHE_HOME/tarnwick, else $HOME/.cache/tarnwick; empty without either.
    static std::string DefaultFolder();
    // True while every file still has the text with that hash, and every
    // path recorded with "" still names no file.
    static bool IncludesUnchanged(const std::vector<std::pair<std::string, std::string>>& includes);

private:
    std::string m_Folder;
};

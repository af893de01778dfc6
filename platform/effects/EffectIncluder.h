#pragma once
#include <cstddef>
#include <functional>
#include <glslang/Public/ShaderLang.h>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// Reads the #include files of one effect for glslang's preprocessor. A name
// resolves beside the including file, else in the working folder (as an
// effect written for a program started from its data's root expects). Only
// regular files are read, and
// within bounds of nesting, count and total size, so that an effect that
// includes itself or names a special file fails at once with a message that
// names the include, instead of eating memory or blocking. A name that
// matches no file but exactly one of its folder in other letter case (an
// effect written on a case-blind file system) takes that file, with a
// warning naming both.
class EffectIncluder final : public glslang::TShader::Includer
{
public:
    static constexpr std::size_t MaxDepth = 32;
    static constexpr std::size_t MaxIncludes = 1024;

    // mainName: the effect's own name, which includes the first level.
    explicit EffectIncluder(std::string mainName);

    IncludeResult* includeLocal(const char* headerName, const char* includerName, size_t depth) override;
    IncludeResult* includeSystem(const char* headerName, const char* includerName, size_t depth) override;
    void releaseInclude(IncludeResult* result) override;

    // Every path looked at, with the hash of its text, or "" where no file was.
    const std::vector<std::pair<std::string, std::string>>& Files() const { return m_Files; }
    const std::string& Warnings() const { return m_Warnings; }
    // Told of each entry of Files as it is made.
    void SetObserver(std::function<void(const std::string& path, const std::string& hash)> observer)
    {
        m_Observer = std::move(observer);
    }

private:
    struct Level
    {
        std::string Path;
        dev_t Device = 0;
        ino_t Inode = 0;
    };
    struct Failure
    {
        std::string Header, Includer;
        size_t Depth = 0;
        std::string Message; // empty: not found
    };

    IncludeResult* Resolve(const std::string& header, const std::string& includer, size_t depth);
    IncludeResult* ReadAt(const std::string& path, const std::string& includer);
    IncludeResult* Accept(const std::string& path, std::string&& text);
    IncludeResult* Refuse(const std::string& message);
    IncludeResult* Empty(const std::string& path);
    std::string Loop(const std::vector<Level>& chain) const;
    void Record(const std::string& path, const std::string& hash);

    Level m_Main;
    std::vector<Level> m_Open; // the includes being read, outermost first
    std::size_t m_Count = 0;
    std::size_t m_Bytes = 0;
    std::optional<Failure> m_LastFailure;
    std::set<std::string> m_Told; // the bounds' refusals glslang was given
    std::vector<std::pair<std::string, std::string>> m_Files;
    std::string m_Warnings;
    std::function<void(const std::string&, const std::string&)> m_Observer;
};

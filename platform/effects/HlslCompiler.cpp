/*
 * Drives glslang to preprocess effect text and to compile one HLSL entry point per stage into
 * SPIR-V, collecting messages as text in an errors string. Both paths first make sure glslang's
 * process-wide initialisation has run, then configure a TShader through SetUp with the same
 * message flags and an EffectIncluder for the effect's name. Preprocess only expands macros and
 * includes and can report the files included. Compile parses, links a one-shader program and
 * converts its intermediate form, rewriting glslang's bare parse-failure lines through Explained
 * before AppendLog filters them.
 */
#include "platform/effects/HlslCompiler.h"

#include "platform/effects/EffectIncluder.h"
#include "platform/effects/FxLexer.h"
#include "platform/files/RegularFile.h"

#include <cstdlib>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <mutex>
#include <regex>
#include <sstream>
#include <unordered_set>

namespace
{
// std::call_once runs InitializeProcess once even when several threads compile at the same time;
// both public functions call this before creating a TShader.
void InitializeOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

// Stages other than Vertex and Geometry, Pixel among them, map to the fragment language.
EShLanguage LanguageOf(FxStage stage)
{
    switch (stage)
    {
    case FxStage::Vertex: return EShLangVertex;
    case FxStage::Geometry: return EShLangGeometry;
    default: return EShLangFragment;
    }
}

void SetUp(glslang::TShader& shader, EShLanguage lang)
{
    // HLSL is accepted only with Vulkan semantics; the GL code comes from
    // SPIR-V afterwards.
    shader.setEnvInput(glslang::EShSourceHlsl, lang, glslang::EShClientVulkan, 100);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    // Keeps semantics as decorations, so inputs and varyings can be matched by them.
    shader.setEnvTargetHlslFunctionality1();
}

// The same flags serve preprocessing, parsing and linking, so all of them read HLSL under the
// Vulkan rules set in SetUp.
constexpr EShMessages kMessages =
    static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules | EShMsgReadHlsl | EShMsgHlslLegalization);

void AppendLog(std::string& errors, const char* log)
{
    if (!log)
        return;
    // Keep errors, each once (a header reached on many ways through the
    // includes repeats its faults); drop glslang's warnings and its success
    // notes.
    std::istringstream in(log);
    std::string line;
    std::unordered_set<std::string> seen;
    while (std::getline(in, line))
    {
        // Empty lines are dropped too, and the set of seen lines lives for one call only, so
        // repeats are removed within one log, not across calls.
        if (line.rfind("WARNING:", 0) == 0 || line.empty() || !seen.insert(line).second)
            continue;
        errors += line + "\n";
    }
}
}

// glslang's "file(12): error at column 7, HLSL parsing failed." says where,
// not what: the line names the token there and quotes the source line, so
// that the construct the compiler refused can be seen.
std::string Explained(const char* log, const std::string& source, const std::string& name)
{
    static const std::regex failed(R"(^(.*)\((\d+)\): error at column (\d+), HLSL parsing failed\.$)");
    std::istringstream in(log ? log : "");
    std::string out, line;
    std::vector<FxToken> tokens;
    while (std::getline(in, line))
    {
        std::smatch m;
        if (!std::regex_match(line, m, failed))
        {
            out += line + "\n";
            continue;
        }
        // The source is tokenised only once a failure line appears, and the tokens are reused for
        // later ones.
        if (tokens.empty())
            tokens = FxLexer::Tokenize(source);
        const std::string file = m[1];
        const long row = std::strtol(m[2].str().c_str(), nullptr, 10);
        const long column = std::strtol(m[3].str().c_str(), nullptr, 10);
        const FxToken* pFirst = nullptr;
        const FxToken* pAt = nullptr;
        const FxToken* pLast = nullptr;
        for (const FxToken& t : tokens)
        {
            // Only tokens on the reported row of the reported file count; a token with no file
            // belongs to the top-level name.
            if (t.Kind == FxTokenKind::End || t.Line != row || (t.File.empty() ? name : std::string(t.File)) != file)
                continue;
            // Columns are 1-based from the previous newline: a token at offset 14 after a newline
            // at offset 9 is in column 5.
            const std::size_t lineStart = source.rfind('\n', t.Begin == 0 ? 0 : t.Begin - 1);
            const long first = static_cast<long>(t.Begin - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1;
            if (!pFirst)
                pFirst = &t;
            // The token kept is the last one starting at or before the column, or the line's first
            // token if all start after it: with tokens in columns 1, 5 and 9 and column 7, it is
            // the one in column 5.
            if (first <= column || !pAt)
                pAt = &t;
            pLast = &t;
        }
        // No token on that row, so the line is passed on unchanged.
        if (!pAt)
        {
            out += line + "\n";
            continue;
        }
        // The quote spans the line's first to last token, cut to 117 characters plus '...' when
        // longer than 120.
        std::string quoted = source.substr(pFirst->Begin, pLast->End - pFirst->Begin);
        if (quoted.size() > 120)
            quoted = quoted.substr(0, 117) + "...";
        out += file + "(" + m[2].str() + "): error: HLSL parsing failed at '" + std::string(pAt->Text) + "' (column " +
               m[3].str() + ") in: " + quoted + "\n";
    }
    return out;
}

bool HlslCompiler::Preprocess(const std::string& source, const std::string& name, std::string& output,
                              std::string& errors, HlslIncludeLog* pLog)
{
    InitializeOnce();
    // The vertex language only provides a shader to preprocess with; no stage is compiled here.
    glslang::TShader shader(EShLangVertex);
    std::string softened = source;
    FxLexer::SoftenEscapedQuotes(softened);
    const char* text = softened.c_str();
    int length = static_cast<int>(softened.size());
    const char* names = name.c_str();
    shader.setStringsWithLengthsAndNames(&text, &length, &names, 1);
    SetUp(shader, EShLangVertex);
    EffectIncluder includer(name);
    if (pLog)
        includer.SetObserver(pLog->Observer);
    const bool ok =
        shader.preprocess(GetDefaultResources(), 100, ENoProfile, false, false, kMessages, &output, includer);
    // The included files and warnings are copied out even when preprocessing failed.
    if (pLog)
    {
        pLog->Files = includer.Files();
        pLog->Warnings = includer.Warnings();
    }
    if (!ok)
    {
        AppendLog(errors, shader.getInfoLog());
        return false;
    }
    // Macros that expand to more than any effect needs; one that never ends
    // is stopped by the time limit of the compiler process.
    if (output.size() > RegularFile::TextLimit)
    {
        output.clear();
        errors += name + ": error: the effect is larger than the limit for effect text once its macros and " +
                  "includes are expanded\n";
        return false;
    }
    return true;
}

bool HlslCompiler::Compile(FxStage stage, const std::string& entry, const std::string& source, const std::string& name,
                           const FxStagePlace& place, std::vector<std::uint32_t>& spirv, std::string& errors)
{
    InitializeOnce();
    EShLanguage lang = LanguageOf(stage);
    glslang::TShader shader(lang);
    const char* text = source.c_str();
    int length = static_cast<int>(source.size());
    const char* names = name.c_str();
    shader.setStringsWithLengthsAndNames(&text, &length, &names, 1);
    // The same name is used as the entry point and as the source entry point.
    shader.setEntryPoint(entry.c_str());
    shader.setSourceEntryPoint(entry.c_str());
    SetUp(shader, lang);
    EffectIncluder includer(name);
    if (!shader.parse(GetDefaultResources(), 100, false, kMessages, includer))
    {
        // Parse errors are first rewritten by Explained, then filtered and deduplicated by
        // AppendLog.
        AppendLog(errors, Explained(shader.getInfoLog(), source, name).c_str());
        return false;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(kMessages))
    {
        // Link errors get a message placed at this stage before glslang's own log.
        errors += place.Error("linking failed");
        AppendLog(errors, program.getInfoLog());
        return false;
    }
    glslang::SpvOptions options;
    options.disableOptimizer = false; // HLSL legalisation runs only with the optimiser
    options.validate = false;
    spv::SpvBuildLogger logger;
    glslang::GlslangToSpv(*program.getIntermediate(lang), spirv, &logger, &options);
    // An empty result counts as failure, with the converter's messages appended.
    if (spirv.empty())
    {
        errors += place.Error("no SPIR-V produced") + logger.getAllMessages();
        return false;
    }
    return true;
}

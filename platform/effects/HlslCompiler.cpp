#include "platform/effects/HlslCompiler.h"

#include "platform/effects/Sha256.h"

#include <fstream>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <mutex>
#include <sstream>

namespace
{
void InitializeOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

std::string DirectoryOf(const std::string& path)
{
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Resolves "file" includes relative to the including file.
class FileIncluder : public glslang::TShader::Includer
{
public:
    IncludeResult* includeLocal(const char* headerName, const char* includerName, size_t) override
    {
        std::string name = headerName;
        for (char& c : name)
            if (c == '\\')
                c = '/';
        std::string path = name.empty() || name[0] == '/' ? name : DirectoryOf(includerName) + name;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return nullptr;
        std::ostringstream text;
        text << in.rdbuf();
        auto* content = new std::string(text.str());
        Read.emplace_back(path, Sha256::Of(*content));
        return new IncludeResult(path, content->data(), content->size(), content);
    }
    IncludeResult* includeSystem(const char* headerName, const char* includerName, size_t depth) override
    {
        return includeLocal(headerName, includerName, depth);
    }
    std::vector<std::pair<std::string, std::string>> Read; // path, hash of the text

    void releaseInclude(IncludeResult* result) override
    {
        if (result)
        {
            delete static_cast<std::string*>(result->userData);
            delete result;
        }
    }
};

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

constexpr EShMessages kMessages =
    static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules | EShMsgReadHlsl | EShMsgHlslLegalization);

void AppendLog(std::string& errors, const char* log)
{
    if (!log)
        return;
    // Keep errors; drop glslang's warnings and its success notes.
    std::istringstream in(log);
    std::string line;
    bool any = false;
    while (std::getline(in, line))
    {
        if (line.rfind("WARNING:", 0) == 0 || line.empty())
            continue;
        errors += line + "\n";
        any = true;
    }
    (void)any;
}
}

bool HlslCompiler::Preprocess(const std::string& source, const std::string& name, std::string& output,
                              std::string& errors, std::vector<std::pair<std::string, std::string>>* pIncludes)
{
    InitializeOnce();
    glslang::TShader shader(EShLangVertex);
    const char* text = source.c_str();
    int length = static_cast<int>(source.size());
    const char* names = name.c_str();
    shader.setStringsWithLengthsAndNames(&text, &length, &names, 1);
    SetUp(shader, EShLangVertex);
    FileIncluder includer;
    const bool ok =
        shader.preprocess(GetDefaultResources(), 100, ENoProfile, false, false, kMessages, &output, includer);
    if (pIncludes)
        *pIncludes = std::move(includer.Read);
    if (!ok)
    {
        AppendLog(errors, shader.getInfoLog());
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
    shader.setEntryPoint(entry.c_str());
    shader.setSourceEntryPoint(entry.c_str());
    SetUp(shader, lang);
    FileIncluder includer;
    if (!shader.parse(GetDefaultResources(), 100, false, kMessages, includer))
    {
        AppendLog(errors, shader.getInfoLog());
        return false;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(kMessages))
    {
        errors += place.Error("linking failed");
        AppendLog(errors, program.getInfoLog());
        return false;
    }
    glslang::SpvOptions options;
    options.disableOptimizer = false; // HLSL legalisation runs only with the optimiser
    options.validate = false;
    spv::SpvBuildLogger logger;
    glslang::GlslangToSpv(*program.getIntermediate(lang), spirv, &logger, &options);
    if (spirv.empty())
    {
        errors += place.Error("no SPIR-V produced") + logger.getAllMessages();
        return false;
    }
    return true;
}

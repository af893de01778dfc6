/*
 * Turns effect source into a CompiledEffect without touching the GPU: the text is preprocessed and
 * parsed, then each shader a pass names is compiled, translated and stored once in out.Stages, and
 * passes hold indices into that list. Stages are shared through a key of stage, entry, arguments
 * and wrapper need, so passes naming the same shader get the same index, and a stage that failed
 * is remembered as -1. An ImplicitTruncation object rewrites the HLSL and drives retries of a
 * failing stage, and its warnings join the result. After its stages, each pass gets the vertex
 * input elements of its selected vertex entry point.
 */
#include "platform/effects/EffectCompiler.h"

#include "platform/effects/EffectCompilerBuildId.h"
#include "platform/effects/EntryPointOverloads.h"
#include "platform/effects/EntryPointWrapper.h"
#include "platform/effects/FxParser.h"
#include "platform/effects/HlslCompiler.h"
#include "platform/effects/ImplicitTruncation.h"
#include "platform/effects/SpirvTranslator.h"

#include <algorithm>
#include <cctype>
#include <glslang/build_info.h>
#include <map>
#include <spirv_cross/spirv_cross_c.h>

namespace
{
// Only the characters of s are uppercased, so prefix must be written in upper case; a string
// shorter than the prefix never matches.
bool StartsWithNoCase(const std::string& s, const char* prefix)
{
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::toupper(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

// Numeric shape of a type name, reusing the parser's classification.
bool Shape(const std::string& type, FxGlobal& g)
{
    // Parses the one-line declaration "type x;" with the effect parser and takes its first global;
    // only scalar, vector and matrix classes return true.
    FxDocument doc;
    std::string errors;
    if (!FxParser::Parse(type + " x;", "", doc, errors) || doc.Globals.empty())
        return false;
    g = doc.Globals[0];
    return g.Class == EffectVariableClass::Scalar || g.Class == EffectVariableClass::Vector ||
           g.Class == EffectVariableClass::Matrix;
}

// The vertex shader's inputs in declaration order, as the input assembler
// sees them: system values and uniform parameters are not fed by vertex
// buffers. A matrix is one element per register: its rows when row-major,
// its columns when column-major.
void AddInputs(const FxDocument& doc, const std::vector<FxField>& fields, CompiledPass& pass, std::uint32_t& group,
               int depth)
{
    for (const FxField& f : fields)
    {
        // Pure outputs are never fed by the input assembler; inout parameters still are.
        if (f.Out && !f.In)
            continue;
        if (f.Uniform)
            continue;
        auto s = doc.Structs.find(f.Type);
        if (s != doc.Structs.end())
        {
            // A struct contributes its fields in place, to at most four levels below the entry
            // point's parameters; the struct itself takes no group.
            if (depth < 4)
                AddInputs(doc, s->second, pass, group, depth + 1);
            continue;
        }
        // A field with no semantic, or with a system-value semantic in any letter case, adds no
        // element and no group.
        if (f.Semantic.empty() || StartsWithNoCase(f.Semantic, "SV_"))
            continue;
        FxGlobal shape;
        if (!Shape(f.Type, shape))
            continue;
        // Name as written (the layout builder compares it exactly), index
        // from the trailing digits.
        auto [upper, index] = SpirvTranslator::SplitSemantic(f.Semantic);
        std::string name = f.Semantic.substr(0, upper.size());
        const bool matrix = shape.Class == EffectVariableClass::Matrix;
        // Column-major float4x3 (Rows 4, Columns 3): 3 registers of 4 components, mask 0xF;
        // row-major: 4 registers of 3 components, mask 0x7.
        const std::uint32_t registers = !matrix ? 1 : f.RowMajor ? shape.Rows : shape.Columns;
        const std::uint32_t components = !matrix || f.RowMajor ? shape.Columns : shape.Rows;
        // Array elements follow one another: a column-major float4x4 m[2] at TEXCOORD2 gives 8
        // elements, TEXCOORD2 to TEXCOORD9.
        const std::uint32_t count = registers * (f.ArraySize == 0 ? 1 : f.ArraySize);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            CompiledInput e;
            e.SemanticName = name;
            e.SemanticIndex = index + i;
            e.Mask = static_cast<std::uint8_t>((1u << components) - 1u);
            e.ComponentType = shape.Base == EffectBaseType::Float  ? EffectComponentType::Float32
                              : shape.Base == EffectBaseType::Int  ? EffectComponentType::SInt32
                              : shape.Base == EffectBaseType::UInt ? EffectComponentType::UInt32
                                                                   : EffectComponentType::Unknown;
            e.Group = group;
            pass.Inputs.push_back(e);
        }
        // All elements of one field share a group; since group is passed by reference, numbering
        // runs on through nested structs.
        ++group;
    }
}

bool HasSamplerArray(const FxDocument& doc)
{
    // Only used to explain a translation failure about combined samplers.
    return std::any_of(doc.Globals.begin(), doc.Globals.end(),
                       [](const FxGlobal& g) { return g.Class == EffectVariableClass::Sampler && g.Elements > 0; });
}

// Indexed by the stage number s used in Compile (0, 1, 2); a shader's profile must begin with its
// stage's prefix.
const char* kProfilePrefix[3] = {"vs_", "gs_", "ps_"};
// Counted as newlines in errors before each stage; once reached, the remaining stages are marked
// -1 without compiling.
constexpr long kMaxErrorLines = 40;

// The lines of more that errors does not hold yet: each stage's compile
// reads the whole file, so its faults come again with every stage.
void AppendNewLines(std::string& errors, const std::string& more)
{
    std::size_t at = 0;
    while (at < more.size())
    {
        std::size_t end = more.find('\n', at);
        end = end == std::string::npos ? more.size() : end + 1;
        const std::string line = more.substr(at, end - at);
        // The test searches all of errors, so a line that appears inside a longer, already present
        // line is dropped as well.
        if (errors.find(line) == std::string::npos)
            errors += line;
        at = end;
    }
}
}

const std::string& EffectCompiler::Versions()
{
    // Built once, on the first call, from glslang's compile-time version macros, the SPIRV-Cross
    // library's runtime version and revision, and this compiler's build id.
    static const std::string versions = []
    {
        unsigned major = 0, minor = 0, patch = 0;
        spvc_get_version(&major, &minor, &patch);
        return "glslang " + std::to_string(GLSLANG_VERSION_MAJOR) + "." + std::to_string(GLSLANG_VERSION_MINOR) + "." +
               std::to_string(GLSLANG_VERSION_PATCH) + GLSLANG_VERSION_FLAVOR + "; SPIRV-Cross " +
               std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + " " +
               spvc_get_commit_revision_and_timestamp() + "; effect compiler " + kEffectCompilerBuildId;
    }();
    return versions;
}

bool EffectCompiler::Compile(const std::string& source, const std::string& name, CompiledEffect& out,
                             std::string& errors, const EffectCompileProgress& progress,
                             const EffectIncludeObserver& included)
{
    // errors is appended to, never cleared; start marks where this effect's messages begin so that
    // fail can put the warnings in front of them.
    out = CompiledEffect();
    std::string preprocessed;
    HlslIncludeLog log;
    log.Observer = included;
    const std::size_t start = errors.size();
    const bool read = HlslCompiler::Preprocess(source, name, preprocessed, errors, &log);
    out.Includes = std::move(log.Files);
    out.Warnings = std::move(log.Warnings);
    // A failed effect shows its warnings with its errors.
    ImplicitTruncation* pTruncation = nullptr;
    // pTruncation stays null for failures before parsing has finished, so only preprocessor
    // warnings are shown then.
    auto fail = [&]
    {
        if (pTruncation)
            out.Warnings += pTruncation->Warnings();
        errors.insert(start, out.Warnings);
        return false;
    };
    if (!read)
        return fail();
    FxDocument& doc = out.Document;
    if (!FxParser::Parse(preprocessed, name, doc, errors))
        return fail();

    SpirvBindings bindings;
    ImplicitTruncation truncation(doc, name);
    pTruncation = &truncation;
    // Values are an index into out.Stages, or -1 for a stage that failed.
    std::map<std::string, int> stages; // by stage, entry point and what its wrapper changes
    bool ok = true;

    auto compileStage = [&](const FxTechnique& t, std::size_t ti, const FxPass& p, std::size_t pi, int s) -> int
    {
        const FxShaderRef& ref = p.Shaders[s];
        if (ref.Profile.rfind(kProfilePrefix[s], 0) != 0)
        {
            errors += ref.File + "(" + std::to_string(ref.Line) + "): error: profile '" + ref.Profile +
                      "' does not fit the stage of '" + ref.Entry + "'\n";
            return -1;
        }
        const FxFunction* fn = EntryPointOverloads::Select(doc, ref, errors);
        if (!fn)
            return -1;
        const EntryPointNeeds needs = EntryPointWrapper::Needs(doc, ref, *fn, static_cast<FxStage>(s),
                                                               p.Shaders[static_cast<int>(FxStage::Geometry)].Set);
        // Stage number, entry and each argument, split by separator bytes so that different
        // argument lists never give the same key; a marker is added when clip outputs are passed
        // as varyings.
        std::string key = std::to_string(s) + ref.Entry;
        for (const std::string& a : ref.Args)
            key += "\x1f" + a;
        key += needs.ClipOutputsAsVaryings ? "\x1e"
                                             "c"
                                           : "";
        auto it = stages.find(key);
        if (it != stages.end())
            return it->second;
        // A stage that fails is compiled once: the passes that share it fail with it.
        it = stages.emplace(key, -1).first;

        std::string entry = ref.Entry;
        std::string wrapper;
        // When the entry point needs a wrapper, Write produces wrapper code, appended to the HLSL
        // below, and may set the entry that is compiled.
        if (EntryPointWrapper::Any(needs))
            EntryPointWrapper::Write(doc, ref, *fn, needs, static_cast<int>(out.Stages.size()), entry, wrapper);
        if (progress)
            progress(t.Name, p.Name, static_cast<FxStage>(s), ref.Entry);
        std::vector<std::uint32_t> spirv;
        SpirvStage stage;
        const FxStagePlace place = FxStagePlace::OfStage(t, ti, p, pi, static_cast<FxStage>(s));
        std::string stageErrors, before;
        bool compiled = false;
        // Retry compiles again with the text truncation has rewritten; Undone restores the
        // messages of the attempt before the last mend; any other outcome ends the loop with the
        // current messages.
        for (;;)
        {
            stageErrors.clear();
            compiled = HlslCompiler::Compile(static_cast<FxStage>(s), entry, truncation.Apply(doc.Hlsl) + wrapper, name,
                                             place, spirv, stageErrors);
            const ImplicitTruncation::Outcome outcome =
                compiled ? ImplicitTruncation::Outcome::Stop : truncation.Mend(stageErrors);
            if (outcome == ImplicitTruncation::Outcome::Undone)
                stageErrors = before;
            if (outcome != ImplicitTruncation::Outcome::Retry)
                break;
            before = stageErrors;
        }
        if (compiled)
            truncation.Passed();
        if (!compiled ||
            !SpirvTranslator::Translate(spirv, static_cast<FxStage>(s), place, bindings, stage, stageErrors))
        {
            // SPIRV-Cross pairs each texture with one sampler: an element of
            // a sampler array is a pairing it cannot make.
            if (compiled && stageErrors.find("combined sampler") != std::string::npos && HasSamplerArray(doc))
                stageErrors += place.Error("arrays of sampler states are not supported (declare one sampler per "
                                           "state)");
            // Only lines not yet in errors are added, since every stage reports the faults of the
            // whole file again.
            AppendNewLines(errors, stageErrors);
            return -1;
        }
        out.Stages.push_back(std::move(stage));
        // The slot is set only on success; on failure it stays -1, so later passes with the same
        // key fail without compiling.
        it->second = static_cast<int>(out.Stages.size()) - 1;
        return it->second;
    };

    for (std::size_t ti = 0; ti < doc.Techniques.size(); ++ti)
    {
        const FxTechnique& t = doc.Techniques[ti];
        std::vector<CompiledPass>& passes = out.Passes.emplace_back();
        for (std::size_t pi = 0; pi < t.Passes.size(); ++pi)
        {
            const FxPass& p = t.Passes[pi];
            CompiledPass& pass = passes.emplace_back();
            bool any = false;
            for (int s = 0; s < 3; ++s)
            {
                if (!p.Shaders[s].Set)
                    continue;
                any = true;
                // Enough is reported: the rest is not compiled.
                const bool enough = std::count(errors.begin(), errors.end(), '\n') >= kMaxErrorLines;
                pass.Stages[s] = enough ? -1 : compileStage(t, ti, p, pi, s);
                if (pass.Stages[s] < 0)
                    ok = false;
            }
            // A pass with geometry or pixel shaders but no vertex shader is an error; a pass with
            // no shaders at all is left with no stages and no inputs.
            if (!p.Shaders[0].Set)
            {
                if (any)
                {
                    errors += FxStagePlace::OfPass(t, ti, p, pi).Error("no vertex shader");
                    ok = false;
                }
                continue;
            }
            // Select runs again only to reach the parameters, also when the vertex stage failed or
            // was skipped; its messages went to errors already, so they are discarded here.
            std::string reported; // by compileStage already
            // Groups are numbered from 0 in each pass.
            std::uint32_t group = 0;
            if (const FxFunction* vs = EntryPointOverloads::Select(doc, p.Shaders[0], reported))
                AddInputs(doc, vs->Params, pass, group, 0);
        }
    }
    if (!ok)
        return fail();
    // On success truncation warnings follow the preprocessor warnings; on failure fail adds them.
    out.Warnings += truncation.Warnings();
    // What the GPU half needs no more.
    doc.Hlsl.clear();
    doc.Structs.clear();
    doc.Functions.clear();
    return true;
}

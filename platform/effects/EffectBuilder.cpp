#include "platform/effects/EffectBuilder.h"

#include "platform/effects/EffectData.h"
#include "platform/effects/EffectProgram.h"
#include "platform/effects/EffectStateObjects.h"
#include "platform/effects/FxParser.h"
#include "platform/effects/HlslCompiler.h"
#include "platform/effects/SpirvTranslator.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/VertexInputLocations.h"

#include <cctype>

namespace
{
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
    FxDocument doc;
    std::string errors;
    if (!FxParser::Parse(type + " x;", "", doc, errors) || doc.Globals.empty())
        return false;
    g = doc.Globals[0];
    return g.Class == EffectVariableClass::Scalar || g.Class == EffectVariableClass::Vector ||
           g.Class == EffectVariableClass::Matrix;
}

// The vertex shader's inputs in declaration order, as the input assembler
// sees them: system values are not fed by vertex buffers.
void AddInputs(const FxDocument& doc, const std::vector<FxField>& fields, EffectPassRecord& pass, int depth)
{
    for (const FxField& f : fields)
    {
        if (f.Out)
            continue;
        auto s = doc.Structs.find(f.Type);
        if (s != doc.Structs.end())
        {
            if (depth < 4)
                AddInputs(doc, s->second, pass, depth + 1);
            continue;
        }
        if (f.Semantic.empty() || StartsWithNoCase(f.Semantic, "SV_"))
            continue;
        FxGlobal shape;
        if (!Shape(f.Type, shape))
            continue;
        // Name as written (the layout builder compares it exactly), index
        // from the trailing digits.
        auto [upper, index] = SpirvTranslator::SplitSemantic(f.Semantic);
        std::string name = f.Semantic.substr(0, upper.size());
        std::uint32_t rows = shape.Class == EffectVariableClass::Matrix ? shape.Rows : 1;
        std::uint32_t count = rows * (f.ArraySize == 0 ? 1 : f.ArraySize);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            EffectSignatureElement e;
            e.SemanticIndex = index + i;
            e.Register = static_cast<std::uint32_t>(pass.Signature.size());
            e.Mask = static_cast<std::uint8_t>((1u << shape.Columns) - 1u);
            e.ComponentType = shape.Base == EffectBaseType::Float ? EffectComponentType::Float32
                              : shape.Base == EffectBaseType::Int ? EffectComponentType::SInt32
                              : shape.Base == EffectBaseType::UInt ? EffectComponentType::UInt32
                                                                   : EffectComponentType::Unknown;
            pass.SemanticNames.push_back(name);
            pass.Signature.push_back(e);
        }
    }
}

const char* kProfilePrefix[3] = {"vs_", "gs_", "ps_"};
}

std::unique_ptr<EffectData> EffectBuilder::Build(const std::string& source, const std::string& name,
                                                 GpuDevice* pDevice, std::string& errors)
{
    std::string preprocessed;
    if (!HlslCompiler::Preprocess(source, name, preprocessed, errors))
        return nullptr;
    FxDocument doc;
    if (!FxParser::Parse(preprocessed, name, doc, errors))
        return nullptr;

    auto effect = std::make_unique<EffectData>();
    effect->Name = name;
    effect->States = std::make_unique<EffectStateObjects>(doc, pDevice);
    effect->HasDevice = pDevice != nullptr;
    if (pDevice)
        effect->Token = pDevice->Token();
    for (const FxGlobal& g : doc.Globals)
        effect->Variables.push_back(std::make_unique<EffectVariableRecord>(*effect, g));

    SpirvBindings bindings;
    bindings.VertexInputLocation = [](const std::string& semantic, std::uint32_t index) {
        return GpuVertexInputLocation(semantic.c_str(), index);
    };
    std::map<std::string, std::unique_ptr<SpirvStage>> stages;
    std::map<std::string, EffectProgram*> programs;
    bool ok = true;

    auto compileStage = [&](int s, const FxShaderRef& ref) -> const SpirvStage* {
        std::string key = std::to_string(s) + ref.Entry;
        auto it = stages.find(key);
        if (it != stages.end())
            return it->second.get();
        if (ref.Profile.rfind(kProfilePrefix[s], 0) != 0)
        {
            errors += ref.File + "(" + std::to_string(ref.Line) + "): error: profile '" + ref.Profile +
                      "' does not fit the stage of '" + ref.Entry + "'\n";
            return nullptr;
        }
        if (!doc.Functions.count(ref.Entry))
        {
            errors += ref.File + "(" + std::to_string(ref.Line) + "): error: entry point '" + ref.Entry +
                      "' not found\n";
            return nullptr;
        }
        std::vector<std::uint32_t> spirv;
        auto stage = std::make_unique<SpirvStage>();
        if (!HlslCompiler::Compile(static_cast<FxStage>(s), ref.Entry, doc.Hlsl, name, spirv, errors) ||
            !SpirvTranslator::Translate(spirv, static_cast<FxStage>(s), bindings, *stage, errors))
            return nullptr;
        return stages.emplace(key, std::move(stage)).first->second.get();
    };

    for (const FxTechnique& t : doc.Techniques)
    {
        auto tech = std::make_unique<EffectTechniqueRecord>();
        tech->Name = t.Name;
        for (const FxPass& p : t.Passes)
        {
            auto pass = std::make_unique<EffectPassRecord>(*effect);
            pass->Name = p.Name;
            pass->Rasterizer = p.Rasterizer.empty() ? nullptr : effect->States->Rasterizer(p.Rasterizer);
            pass->Blend = p.Blend.empty() ? nullptr : effect->States->Blend(p.Blend);
            pass->DepthStencil = p.DepthStencil.empty() ? nullptr : effect->States->DepthStencil(p.DepthStencil);
            pass->GpuRasterizer = effect->States->GpuRasterizer(p.Rasterizer);
            pass->GpuBlend = effect->States->GpuBlend(p.Blend);
            pass->GpuDepthStencil = effect->States->GpuDepthStencil(p.DepthStencil);
            for (int i = 0; i < 4; ++i)
                pass->BlendFactor[i] = p.BlendFactor[i];
            pass->SampleMask = p.SampleMask;
            pass->StencilRef = p.StencilRef;

            const SpirvStage* compiled[3] = {nullptr, nullptr, nullptr};
            std::string programKey;
            bool any = false;
            for (int s = 0; s < 3; ++s)
            {
                programKey += p.Shaders[s].Set ? p.Shaders[s].Entry : std::string();
                programKey += '|';
                if (!p.Shaders[s].Set)
                    continue;
                any = true;
                compiled[s] = compileStage(s, p.Shaders[s]);
                if (!compiled[s])
                    ok = false;
            }
            if (!p.Shaders[0].Set && any)
            {
                errors += name + ": error: pass '" + p.Name + "' of technique '" + t.Name +
                          "' has no vertex shader\n";
                ok = false;
            }
            if (!ok)
                continue;
            if (any)
            {
                auto it = programs.find(programKey);
                if (it == programs.end())
                {
                    auto program = std::make_unique<EffectProgram>();
                    if (!program->Link(compiled, name, errors))
                    {
                        ok = false;
                        continue;
                    }
                    program->Bind(*effect, compiled);
                    it = programs.emplace(programKey, program.get()).first;
                    effect->Programs.push_back(std::move(program));
                }
                pass->Program = it->second;
            }
            if (p.Shaders[0].Set)
            {
                pass->HasVertexShader = true;
                auto f = doc.Functions.find(p.Shaders[0].Entry);
                if (f != doc.Functions.end())
                    AddInputs(doc, f->second, *pass, 0);
                for (std::size_t i = 0; i < pass->Signature.size(); ++i)
                {
                    EffectSignatureElement& e = pass->Signature[i];
                    e.SemanticName = pass->SemanticNames[i].c_str();
                    GpuSignatureParameter g;
                    g.SemanticName = pass->SemanticNames[i];
                    g.SemanticIndex = e.SemanticIndex;
                    g.Register = e.Register;
                    g.Mask = e.Mask;
                    g.ComponentType = static_cast<GpuRegisterComponentType>(e.ComponentType);
                    pass->InputSignature.Parameters.push_back(g);
                }
            }
            tech->Passes.push_back(std::move(pass));
        }
        effect->TechniqueRecords.push_back(std::move(tech));
    }
    if (!ok)
        return nullptr;
    for (const auto& t : effect->TechniqueRecords)
        effect->Techniques.push_back(std::make_unique<EffectTechnique>(t.get()));
    return effect;
}

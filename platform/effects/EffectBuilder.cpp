#include "platform/effects/EffectBuilder.h"

#include "platform/effects/CompiledEffect.h"
#include "platform/effects/EffectCompilation.h"
#include "platform/effects/EffectData.h"
#include "platform/effects/EffectProgram.h"
#include "platform/effects/EffectStateObjects.h"
#include "platform/gpu/GpuInternal.h"
#include "platform/gpu/VertexInputLocations.h"

#include <map>

namespace
{
// Attribute locations for a pass's inputs. Each keeps its semantic's own
// location where that is free (so layouts and programs agree whatever the
// pass), and the rest (unknown semantics, matrices whose rows would not be
// consecutive) take the lowest free run of locations.
void PlaceInputs(const std::vector<CompiledInput>& inputs, std::vector<int>& locations)
{
    locations.assign(inputs.size(), -1);
    std::map<std::uint32_t, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        groups[inputs[i].Group].push_back(i);
    std::uint32_t used = 0;
    auto take = [&](const std::vector<std::size_t>& members, int first) {
        for (std::size_t k = 0; k < members.size(); ++k)
        {
            locations[members[k]] = first + static_cast<int>(k);
            used |= 1u << (first + static_cast<int>(k));
        }
    };
    auto freeRun = [&](int first, std::size_t count) {
        if (first < 0 || first + static_cast<int>(count) > GpuVertexInputLocationCount)
            return false;
        for (std::size_t k = 0; k < count; ++k)
            if (used & (1u << (first + static_cast<int>(k))))
                return false;
        return true;
    };
    std::vector<const std::vector<std::size_t>*> rest;
    for (const auto& [group, members] : groups)
    {
        const int first = GpuVertexInputLocation(inputs[members[0]].SemanticName.c_str(), inputs[members[0]].SemanticIndex);
        bool own = first >= 0 && first != GpuVertexInputSpareLocation && freeRun(first, members.size());
        for (std::size_t k = 1; k < members.size() && own; ++k)
            own = GpuVertexInputLocation(inputs[members[k]].SemanticName.c_str(), inputs[members[k]].SemanticIndex) ==
                  first + static_cast<int>(k);
        if (own)
            take(members, first);
        else
            rest.push_back(&members);
    }
    for (const std::vector<std::size_t>* members : rest)
    {
        // One input of a semantic of no fixed place keeps the spare location.
        if (members->size() == 1 && freeRun(GpuVertexInputSpareLocation, 1))
        {
            take(*members, GpuVertexInputSpareLocation);
            continue;
        }
        for (int first = 0; first < GpuVertexInputLocationCount; ++first)
            if (freeRun(first, members->size()))
            {
                take(*members, first);
                break;
            }
    }
}
}

std::unique_ptr<EffectData> EffectBuilder::Build(const std::string& source, const std::string& name,
                                                 GpuDevice* pDevice, std::string& errors)
{
    CompiledEffect compiled;
    if (!EffectCompilation::Compile(source, name, compiled, errors))
        return nullptr;
    return Build(compiled, name, pDevice, errors);
}

std::unique_ptr<EffectData> EffectBuilder::Build(const CompiledEffect& compiled, const std::string& name,
                                                 GpuDevice* pDevice, std::string& errors)
{
    const FxDocument& doc = compiled.Document;
    auto effect = std::make_unique<EffectData>();
    effect->Name = name;
    effect->States = std::make_unique<EffectStateObjects>(doc, pDevice);
    effect->HasDevice = pDevice != nullptr;
    if (pDevice)
        effect->Token = GpuInternal::Token(*pDevice);
    const bool linkPrograms = !pDevice || GpuInternal::DrawsPixels(*pDevice);
    for (const FxGlobal& g : doc.Globals)
        effect->Variables.push_back(std::make_unique<EffectVariableRecord>(*effect, g));

    std::map<std::string, EffectProgram*> programs;
    bool ok = true;
    for (std::size_t ti = 0; ti < doc.Techniques.size(); ++ti)
    {
        const FxTechnique& t = doc.Techniques[ti];
        auto tech = std::make_unique<EffectTechniqueRecord>();
        tech->Name = t.Name;
        for (std::size_t pi = 0; pi < t.Passes.size(); ++pi)
        {
            const FxPass& p = t.Passes[pi];
            const CompiledPass& cp = compiled.Passes[ti][pi];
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

            const SpirvStage* stages[3] = {nullptr, nullptr, nullptr};
            std::string programKey;
            bool any = false;
            for (int s = 0; s < 3; ++s)
            {
                programKey += std::to_string(p.Shaders[s].Set ? cp.Stages[s] : -1) + '|';
                if (!p.Shaders[s].Set)
                    continue;
                any = true;
                if (cp.Stages[s] < 0)
                    ok = false;
                else
                    stages[s] = &compiled.Stages[static_cast<std::size_t>(cp.Stages[s])];
            }
            if (!p.Shaders[0].Set && any)
            {
                errors += name + ": error: pass '" + p.Name + "' of technique '" + t.Name +
                          "' has no vertex shader\n";
                ok = false;
            }
            if (!ok)
                continue;

            std::vector<int> locations;
            PlaceInputs(cp.Inputs, locations);
            if (any && !linkPrograms)
                pass->DrawsNothing = true;
            else if (any)
            {
                auto it = programs.find(programKey);
                if (it == programs.end())
                {
                    auto program = std::make_unique<EffectProgram>();
                    if (!program->Link(stages, cp.Inputs, locations, name, errors))
                    {
                        ok = false;
                        continue;
                    }
                    program->Bind(*effect, stages);
                    it = programs.emplace(programKey, program.get()).first;
                    effect->Programs.push_back(std::move(program));
                }
                pass->Program = it->second;
            }
            if (p.Shaders[0].Set)
            {
                pass->HasVertexShader = true;
                for (std::size_t i = 0; i < cp.Inputs.size(); ++i)
                {
                    const CompiledInput& in = cp.Inputs[i];
                    pass->SemanticNames.push_back(in.SemanticName);
                    EffectSignatureElement e;
                    e.SemanticIndex = in.SemanticIndex;
                    e.Register = static_cast<std::uint32_t>(i);
                    e.Mask = in.Mask;
                    e.ComponentType = in.ComponentType;
                    pass->Signature.push_back(e);
                }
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
                    g.Location = locations[i];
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

/*
 * Builds an EffectData from a compiled effect. The source overload hands compiling to
 * EffectCompilation with a build callback, so a cached compiled effect that fails to build can be
 * noticed and made again there. The CompiledEffect overload makes the state objects and one
 * variable record per global, then EffectAssembly walks every technique's passes. For each pass it
 * gathers the compiled stages, places the vertex inputs at attribute locations with PlaceInputs,
 * and links one EffectProgram per distinct set of stages, shared between passes through a key map.
 * Any failure clears the assembly's flag and Build returns null; otherwise technique wrappers are
 * made over the finished records.
 */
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
    // Every location starts at -1; an input still at -1 afterwards found no free run, for example
    // when a pass has more inputs than GpuVertexInputLocationCount.
    locations.assign(inputs.size(), -1);
    // Inputs sharing a Group must sit at consecutive locations; std::map visits the groups in
    // ascending Group order, so the same inputs always get the same placement.
    std::map<std::uint32_t, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        groups[inputs[i].Group].push_back(i);
    // Bit n set means location n is taken, so GpuVertexInputLocationCount must be at most 32 for
    // the shifts below.
    std::uint32_t used = 0;
    // Gives the members consecutive locations from first: a three-member group with first 4 gets
    // 4, 5 and 6, and bits 4 to 6 are set.
    auto take = [&](const std::vector<std::size_t>& members, int first)
    {
        for (std::size_t k = 0; k < members.size(); ++k)
        {
            locations[members[k]] = first + static_cast<int>(k);
            used |= 1u << (first + static_cast<int>(k));
        }
    };
    // True when count locations starting at first lie inside the range and none is taken; a
    // negative first is always refused.
    auto freeRun = [&](int first, std::size_t count)
    {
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
        // The first member's semantic decides where the group would start; a negative result means
        // the semantic has no fixed place.
        const int first =
            GpuVertexInputLocation(inputs[members[0]].SemanticName.c_str(), inputs[members[0]].SemanticIndex);
        // A group keeps its own place only if it is not the spare location, the whole run is free,
        // and each later member's semantic maps exactly to the next location.
        bool own = first >= 0 && first != GpuVertexInputSpareLocation && freeRun(first, members.size());
        for (std::size_t k = 1; k < members.size() && own; ++k)
            own = GpuVertexInputLocation(inputs[members[k]].SemanticName.c_str(), inputs[members[k]].SemanticIndex) ==
                  first + static_cast<int>(k);
        if (own)
            take(members, first);
        else
            rest.push_back(&members);
    }
    // Runs only after every fixed place has been taken, so a displaced group can never occupy a
    // location a known semantic of this pass needs.
    for (const std::vector<std::size_t>* members : rest)
    {
        // One input of a semantic of no fixed place keeps the spare location.
        if (members->size() == 1 && freeRun(GpuVertexInputSpareLocation, 1))
        {
            take(*members, GpuVertexInputSpareLocation);
            continue;
        }
        // Lowest free run first; a group that fits nowhere keeps -1.
        for (int first = 0; first < GpuVertexInputLocationCount; ++first)
            if (freeRun(first, members->size()))
            {
                take(*members, first);
                break;
            }
    }
}
}

std::unique_ptr<EffectData> EffectBuilder::Build(const std::string& source, const std::string& name, GpuDevice* pDevice,
                                                 std::string& errors)
{
    CompiledEffect compiled;
    std::unique_ptr<EffectData> data;
    // Captures data by reference; a cache hit that fails to build is followed by a fresh compile
    // and a second call, so data ends up holding the last build's result.
    auto build = [&](const CompiledEffect& c, std::string& messages)
    {
        data = Build(c, name, pDevice, messages);
        return data != nullptr;
    };
    if (!EffectCompilation::Compile(source, name, compiled, errors, build))
        return nullptr;
    // Warnings are added only when compiling and building both succeeded; on failure errors holds
    // only what the compilation step gathered.
    errors += compiled.Warnings;
    return data;
}

namespace
{
// The state objects a pass names, as descriptions (no device) and as the
// device's objects; a state it does not name stays null: the default.
void SetPassStates(const FxPass& p, const EffectStateObjects& states, EffectPassRecord& pass)
{
    pass.Rasterizer = p.Rasterizer.empty() ? nullptr : states.Rasterizer(p.Rasterizer);
    pass.Blend = p.Blend.empty() ? nullptr : states.Blend(p.Blend);
    pass.DepthStencil = p.DepthStencil.empty() ? nullptr : states.DepthStencil(p.DepthStencil);
    pass.GpuRasterizer = states.GpuRasterizer(p.Rasterizer);
    pass.GpuBlend = states.GpuBlend(p.Blend);
    pass.GpuDepthStencil = states.GpuDepthStencil(p.DepthStencil);
    for (int i = 0; i < 4; ++i)
        pass.BlendFactor[i] = p.BlendFactor[i];
    pass.SampleMask = p.SampleMask;
    pass.StencilRef = p.StencilRef;
}

// The vertex shader's input signature, in declaration order, with the
// attribute location each input was given.
void SetInputSignature(const std::vector<CompiledInput>& inputs, const std::vector<int>& locations,
                       EffectPassRecord& pass)
{
    // Called only for passes that set a vertex shader.
    pass.HasVertexShader = true;
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        const CompiledInput& in = inputs[i];
        pass.SemanticNames.push_back(in.SemanticName);
        EffectSignatureElement e;
        e.SemanticIndex = in.SemanticIndex;
        // Register is the input's declaration index; its attribute location goes separately into
        // Location below.
        e.Register = static_cast<std::uint32_t>(i);
        e.Mask = in.Mask;
        e.ComponentType = in.ComponentType;
        pass.Signature.push_back(e);
    }
    // Names point into SemanticNames, which no longer grows.
    for (std::size_t i = 0; i < pass.Signature.size(); ++i)
    {
        EffectSignatureElement& e = pass.Signature[i];
        e.SemanticName = pass.SemanticNames[i].c_str();
        GpuSignatureParameter g;
        g.SemanticName = pass.SemanticNames[i];
        g.SemanticIndex = e.SemanticIndex;
        g.Register = e.Register;
        g.Mask = e.Mask;
        g.ComponentType = static_cast<GpuRegisterComponentType>(e.ComponentType);
        // May be -1 when PlaceInputs found no room for this input.
        g.Location = locations[i];
        pass.InputSignature.Parameters.push_back(g);
    }
}

// Builds the techniques of one effect. Passes with the same stages share
// one program. After the first failure the passes that follow are only
// checked for messages.
class EffectAssembly
{
public:
    // errors is the caller's string, so messages from every pass and every link attempt land there
    // directly.
    EffectAssembly(const CompiledEffect& compiled, bool linkPrograms, EffectData& effect, std::string& errors)
        : m_Compiled(compiled), m_LinkPrograms(linkPrograms), m_Effect(effect), m_Errors(errors)
    {
    }

    bool Ok() const { return m_Ok; }

    void AddTechnique(std::size_t ti)
    {
        const FxTechnique& t = m_Compiled.Document.Techniques[ti];
        auto tech = std::make_unique<EffectTechniqueRecord>();
        tech->pOwner = &m_Effect;
        tech->Name = t.Name;
        tech->Group = t.Group;
        // m_Compiled.Passes is indexed by technique then pass, alongside Document.Techniques; a
        // pass that returns null is simply left out of the record.
        for (std::size_t pi = 0; pi < t.Passes.size(); ++pi)
            if (auto pass = BuildPass(t, ti, t.Passes[pi], pi, m_Compiled.Passes[ti][pi]))
                tech->Passes.push_back(std::move(pass));
        m_Effect.TechniqueRecords.push_back(std::move(tech));
    }

private:
    std::unique_ptr<EffectPassRecord> BuildPass(const FxTechnique& t, std::size_t ti, const FxPass& p, std::size_t pi,
                                                const CompiledPass& cp)
    {
        auto pass = std::make_unique<EffectPassRecord>(m_Effect);
        pass->Name = p.Name;
        SetPassStates(p, *m_Effect.States, *pass);

        // Index 0 is the vertex stage, as the check below shows; stages a pass does not set stay
        // null.
        const SpirvStage* stages[3] = {nullptr, nullptr, nullptr};
        std::string programKey;
        const bool any = GatherStages(p, cp, stages, programKey);
        // A pass with no shaders at all is allowed and only sets states; one with other stages but
        // no vertex shader fails the effect.
        if (!p.Shaders[0].Set && any)
        {
            m_Errors += FxStagePlace::OfPass(t, ti, p, pi).Error("no vertex shader");
            m_Ok = false;
        }
        // Also stops after any earlier failure, including a stage that GatherStages found
        // uncompiled.
        if (!m_Ok)
            return nullptr;

        std::vector<int> locations;
        PlaceInputs(cp.Inputs, locations);
        // When the device draws no pixels nothing is linked and the pass is marked DrawsNothing,
        // but its input signature is still recorded below.
        if (any && !m_LinkPrograms)
            pass->DrawsNothing = true;
        else if (any)
        {
            // Entries 0 to 2 name each set stage and entry 3 the pass, for Link to place its
            // messages.
            FxStagePlace places[4];
            for (int s = 0; s < 3; ++s)
                if (p.Shaders[s].Set)
                    places[s] = FxStagePlace::OfStage(t, ti, p, pi, static_cast<FxStage>(s));
            places[3] = FxStagePlace::OfPass(t, ti, p, pi);
            pass->Program = ProgramFor(programKey, stages, cp, locations, places);
            // Link wrote its messages into m_Errors, which it was given.
            if (!pass->Program)
            {
                m_Ok = false;
                return nullptr;
            }
        }
        if (p.Shaders[0].Set)
            SetInputSignature(cp.Inputs, locations, *pass);
        return pass;
    }

    // The compiled stages the pass sets and the key of their program; true
    // when it sets any. A stage that did not compile fails the effect.
    bool GatherStages(const FxPass& p, const CompiledPass& cp, const SpirvStage* (&stages)[3], std::string& programKey)
    {
        bool any = false;
        for (int s = 0; s < 3; ++s)
        {
            // One field per stage, the compiled stage index or -1 when unset: stages 2, unset and
            // 5 give "2|-1|5|", and every pass with that key shares a program.
            programKey += std::to_string(p.Shaders[s].Set ? cp.Stages[s] : -1) + '|';
            if (!p.Shaders[s].Set)
                continue;
            any = true;
            // A negative index means the stage did not compile; its pointer stays null and the
            // effect fails.
            if (cp.Stages[s] < 0)
                m_Ok = false;
            else
                stages[s] = &m_Compiled.Stages[static_cast<std::size_t>(cp.Stages[s])];
        }
        return any;
    }

    // The program of the stages, linked the first time they are asked for;
    // null when it does not link.
    EffectProgram* ProgramFor(const std::string& key, const SpirvStage* (&stages)[3], const CompiledPass& cp,
                              const std::vector<int>& locations, const FxStagePlace (&places)[4])
    {
        if (auto it = m_Programs.find(key); it != m_Programs.end())
            return it->second;
        auto program = std::make_unique<EffectProgram>();
        // On failure the unique_ptr frees the unlinked program.
        if (!program->Link(stages, cp.Inputs, locations, places, m_Errors))
            return nullptr;
        program->Bind(m_Effect, stages);
        EffectProgram* pProgram = program.get();
        // m_Programs holds plain pointers for lookup; m_Effect.Programs owns the programs, so they
        // live as long as the effect.
        m_Programs.emplace(key, pProgram);
        m_Effect.Programs.push_back(std::move(program));
        return pProgram;
    }

    const CompiledEffect& m_Compiled;
    const bool m_LinkPrograms;
    EffectData& m_Effect;
    std::string& m_Errors;
    std::map<std::string, EffectProgram*> m_Programs;
    bool m_Ok = true;
};
}

std::unique_ptr<EffectData> EffectBuilder::Build(const CompiledEffect& compiled, const std::string& name,
                                                 GpuDevice* pDevice, std::string& errors)
{
    const FxDocument& doc = compiled.Document;
    auto effect = std::make_unique<EffectData>();
    effect->Name = name;
    // The state objects are made from the whole document before any pass, since SetPassStates
    // looks names up in them.
    effect->States = std::make_unique<EffectStateObjects>(doc, pDevice);
    effect->HasDevice = pDevice != nullptr;
    if (pDevice)
        effect->Token = GpuInternal::Token(*pDevice);
    for (const FxGlobal& g : doc.Globals)
        effect->Variables.push_back(std::make_unique<EffectVariableRecord>(*effect, g));

    // Programs are linked when there is no device or the device draws pixels; otherwise passes are
    // built to draw nothing.
    const bool linkPrograms = !pDevice || GpuInternal::DrawsPixels(*pDevice);
    EffectAssembly assembly(compiled, linkPrograms, *effect, errors);
    for (std::size_t ti = 0; ti < doc.Techniques.size(); ++ti)
        assembly.AddTechnique(ti);
    // On any failure the partly built effect is dropped and errors holds the messages.
    if (!assembly.Ok())
        return nullptr;
    // Wrappers are made only once all records exist and point at records the effect owns.
    for (const auto& t : effect->TechniqueRecords)
        effect->Techniques.push_back(std::make_unique<EffectTechnique>(t.get()));
    return effect;
}

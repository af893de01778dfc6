#include "platform/effects/EffectData.h"
#include "platform/effects/EffectStateObjects.h"
#include "platform/effects/EffectVariableRecord.h"
#include "platform/effects/FxParser.h"
#include "platform/effects/ImplicitTruncation.h"
#include "tests/fuzz/FuzzEntries.h"

#include <string>
#include <vector>

namespace
{
// Every setter and getter a material uses, over the whole value store.
void ExerciseVariable(EffectVariableRecord& record)
{
    EffectVariable& variable = record.Generic;
    EffectVariableDesc desc;
    variable.GetDesc(&desc);
    const std::uint32_t elements = record.ElementCount();
    const std::uint32_t bytes = static_cast<std::uint32_t>(record.Root.Data.size() * 4);
    std::vector<float> values(static_cast<std::size_t>(elements) * 16 + bytes / 4 + 16, 1.5f);
    variable.GetRawValue(values.data(), 0, bytes);
    variable.SetRawValue(values.data(), 0, bytes);
    variable.SetRawValue(values.data(), 4, bytes);
    // One element past the end must be refused, not written.
    variable.AsMatrix()->SetMatrixArray(values.data(), 0, elements);
    variable.AsMatrix()->SetMatrixArray(values.data(), elements, 1);
    variable.AsMatrix()->GetMatrixArray(values.data(), 0, elements);
    variable.AsVector()->SetFloatVectorArray(values.data(), 0, elements);
    variable.AsVector()->SetFloatVectorArray(values.data(), elements, 1);
    variable.AsVector()->SetFloatVector(values.data());
    variable.AsVector()->GetFloatVector(values.data());
    variable.AsScalar()->SetFloatArray(values.data(), 0, elements);
    variable.AsScalar()->SetInt(-7);
    std::int32_t i = 0;
    variable.AsScalar()->GetInt(&i);
    variable.AsShaderResource()->SetResource(nullptr);
}

// The parts of struct and array variables, a few levels down, with every
// setter; each part's raw bytes one word past its end must be refused.
void ExerciseParts(EffectVariableRecord& record, int depth)
{
    ExerciseVariable(record);
    if (depth == 3)
        return;
    for (std::uint32_t i : {0u, 1u, record.Elements > 0 ? record.Elements - 1 : 0u, record.Elements})
        if (EffectVariableRecord* element = record.Element(i))
            ExerciseParts(*element, depth + 1);
    for (std::uint32_t i = 0; i < 4; ++i)
        if (EffectVariableRecord* member = record.Member(i))
            ExerciseParts(*member, depth + 1);
}
}

void FuzzFx(const std::uint8_t* pData, std::size_t size)
{
    const std::string source(reinterpret_cast<const char*>(pData), size);
    FxDocument document;
    std::string errors;
    if (!FxParser::Parse(source, "fuzz.fx", document, errors))
        return;
    // Without a device the state objects are the descriptions the passes
    // point at, as an effect keeps them.
    EffectStateObjects states(document, nullptr);
    for (const FxTechnique& technique : document.Techniques)
        for (const FxPass& pass : technique.Passes)
        {
            states.Rasterizer(pass.Rasterizer);
            states.Blend(pass.Blend);
            states.DepthStencil(pass.DepthStencil);
        }
    EffectData effect;
    for (const FxGlobal& global : document.Globals)
    {
        EffectVariableRecord record(effect, global);
        ExerciseParts(record, 0);
    }
    // The compiler's "no matching overload" at each line of the first few
    // functions' names: the calls found there are cast, over text the
    // fuzzer wrote.
    ImplicitTruncation truncation(document, "fuzz.fx");
    int functions = 0;
    for (const auto& [name, overloads] : document.Functions)
    {
        if (++functions > 8)
            break;
        for (int line : {1, overloads.front().Line, overloads.front().Line + 1})
            truncation.Mend("ERROR: fuzz.fx:" + std::to_string(line) + ": '" + name +
                            "' : no matching overloaded function found\n");
    }
    truncation.Passed();
    const std::string cast = truncation.Apply(document.Hlsl);
    if (cast.size() < document.Hlsl.size())
        __builtin_trap();
}

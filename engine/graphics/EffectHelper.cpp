/*
 * Builds a vertex input layout from the input signature of a technique's first pass, deriving each
 * element's format, size and byte offset from its component type and mask. Both BuildInputLayout
 * overloads go through Build, and the fuller one also returns per-element descriptions and ORs the
 * semantics' flags into a layout ID. Semantics that cannot be typed or named are reported together
 * as errors once per build, and a failed creation is logged through LogHResult.
 */
#include "engine/graphics/EffectHelper.h"

#include "engine/core/FileReport.h"
#include "engine/core/Logger.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <string>

namespace
{
// DXGI format numbers by component type (rows: uint, sint, float) and by the
// masks x, xy, xyz, anything else.
constexpr std::uint32_t kFormats[3][4] = {{42, 17, 7, 3}, {43, 18, 8, 4}, {41, 16, 6, 2}};

// A mask of 7 gives 3, and so does 5, since only the highest set bit counts; the element then
// takes 4 bytes per component.
std::uint32_t ComponentCount(std::uint8_t mask)
{
    // floor(log2(mask)) + 1: the highest component used.
    std::uint32_t n = 0;
    for (std::uint32_t m = mask; m != 0; m >>= 1)
        ++n;
    return n;
}

// "A", "B" and "C".
std::wstring QuotedList(const std::vector<std::string>& names)
{
    std::wstring text;
    // One name gives "A", two give "A" and "B"; an empty list gives empty text.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? L"" : i + 1 == names.size() ? L" and " : L", ") + (L'"' + FromUtf8(names[i]) + L'"');
    return text;
}

void AddOnce(std::vector<std::string>& names, const char* name)
{
    // Null names and repeats are skipped, so a semantic used at several indices is named once.
    if (name && std::find(names.begin(), names.end(), name) == names.end())
        names.emplace_back(name);
}

// What the signature holds that no layout element can carry, told once per
// effect and layout however many elements (the rows of an instance matrix,
// say) and however many materials share the technique: one message naming
// every semantic.
void ReportUnbound(EffectTechnique* pTechnique, const std::vector<std::string>& unknownSemantics,
                   const std::vector<std::string>& untypedSemantics)
{
    if (unknownSemantics.empty() && untypedSemantics.empty())
        return;
    EffectTechniqueDesc desc{};
    pTechnique->GetDesc(&desc);
    const std::wstring effect = FromUtf8(pTechnique->GetEffectName());
    const std::wstring technique = FromUtf8(desc.Name ? desc.Name : "");
    const std::wstring where = L"\nEffect: " + effect + L", technique \"" + technique + L"\"";
    FileReport report("the input layout of technique \"" + std::string(desc.Name ? desc.Name : "") + "\" in", effect);
    if (!untypedSemantics.empty())
        Logger::LogError(L"EffectHelper::BuildInputLayout() > Unsupported Component Type!\nSemantics: " +
                         QuotedList(untypedSemantics) + where);
    // One unknown semantic takes the singular wording, several the plural.
    if (unknownSemantics.size() == 1)
        Logger::LogError(L"EffectHelper::BuildInputLayout() => Semantic Type " + QuotedList(unknownSemantics) +
                         L" is not supported!" + where);
    else if (!unknownSemantics.empty())
        Logger::LogError(L"EffectHelper::BuildInputLayout() => Semantic Types " + QuotedList(unknownSemantics) +
                         L" are not supported!" + where);
}

bool Build(GpuDevice* pDevice, EffectTechnique* pTechnique, GpuInputLayout** ppInputLayout,
           std::vector<InputLayoutElement>* pElements, std::uint32_t& inputLayoutSize, std::uint32_t* pInputLayoutID)
{
    // Outputs are cleared first, so every early false return leaves no layout, size 0 and no
    // elements.
    if (ppInputLayout)
        *ppInputLayout = nullptr;
    inputLayoutSize = 0;
    if (pElements)
        pElements->clear();
    // A missing technique (an absent name) has no passes and no signature.
    if (!pTechnique || !pTechnique->IsValid())
        return false;
    EffectPass* pPass = pTechnique->GetPassByIndex(0);
    EffectShaderDesc shaderDesc;
    EffectPassDesc passDesc;
    if (!pPass->IsValid() || FAILED(pPass->GetVertexShaderDesc(&shaderDesc)) || FAILED(pPass->GetDesc(&passDesc)))
        return false;

    std::vector<GpuInputElementDesc> descs;
    std::vector<InputLayoutElement> elements;
    std::vector<std::string> unknownSemantics, untypedSemantics;
    std::uint32_t layoutSize = 0, layoutId = 0;
    for (std::uint32_t i = 0; i < shaderDesc.NumInputSignatureEntries; ++i)
    {
        EffectSignatureElement signature;
        // A failing element read aborts with the outputs still cleared.
        if (FAILED(pPass->GetInputSignatureElementDesc(i, &signature)))
            return false;
        const std::uint32_t components = ComponentCount(signature.Mask);
        const std::uint32_t size = 4 * components;
        std::uint32_t format = 0;
        const auto type = static_cast<std::uint32_t>(signature.ComponentType);
        // Component types outside 1 to 3, or an empty mask, leave format 0 and list the semantic
        // as untyped; the element still takes its place in the layout.
        if (type >= 1 && type <= 3 && components > 0)
        {
            // Only masks 1, 3 and 7 have their own column; any other mask, 15 or a gapped one such
            // as 5, takes the last.
            const std::uint32_t column = signature.Mask == 1   ? 0
                                         : signature.Mask == 3 ? 1
                                         : signature.Mask == 7 ? 2
                                                               : 3;
            format = kFormats[type - 1][column];
        }
        else
            AddOnce(untypedSemantics, signature.SemanticName);
        if (pElements)
        {
            // Unknown semantics are found only when descriptions are wanted, so the short overload
            // reports untyped ones alone.
            const std::uint32_t flag = VertexSemantic::FromName(signature.SemanticName);
            if (flag == 0)
                AddOnce(unknownSemantics, signature.SemanticName);
            layoutId |= flag;
            elements.push_back({flag, format, signature.SemanticIndex, size});
        }
        GpuInputElementDesc desc;
        desc.SemanticName = signature.SemanticName;
        desc.SemanticIndex = signature.SemanticIndex;
        desc.Format = static_cast<GpuFormat>(format);
        desc.InputSlot = 0;
        // Elements are packed back to back: a float3 POSITION, float3 NORMAL and float2 TEXCOORD
        // sit at offsets 0, 12 and 24, for a layout size of 32.
        desc.AlignedByteOffset = layoutSize;
        desc.InputSlotClass = GpuInputClassification::PerVertexData;
        desc.InstanceDataStepRate = 0;
        descs.push_back(desc);
        layoutSize += size;
    }
    ReportUnbound(pTechnique, unknownSemantics, untypedSemantics);
    // Size, elements and ID are stored whether or not creation then succeeds.
    inputLayoutSize = layoutSize;
    if (pElements)
        *pElements = std::move(elements);
    if (pInputLayoutID)
        *pInputLayoutID |= layoutId;

    // Without a device or an output pointer the result is E_INVALIDARG, logged like a creation
    // failure.
    const HRESULT hr = pDevice && ppInputLayout
                           ? pDevice->CreateInputLayout(descs.data(), static_cast<std::uint32_t>(descs.size()),
                                                        passDesc.pIAInputSignature, ppInputLayout)
                           : E_INVALIDARG;
    Logger::LogHResult(hr, L"EffectHelper::BuildInputLayout() > Failed to create the inputlayout!");
    return SUCCEEDED(hr);
}
}

bool EffectHelper::BuildInputLayout(GpuDevice* pDevice, EffectTechnique* pTechnique, GpuInputLayout** ppInputLayout,
                                    std::vector<InputLayoutElement>& inputLayoutDescriptions,
                                    std::uint32_t& inputLayoutSize, std::uint32_t& inputLayoutID)
{
    return Build(pDevice, pTechnique, ppInputLayout, &inputLayoutDescriptions, inputLayoutSize, &inputLayoutID);
}

bool EffectHelper::BuildInputLayout(GpuDevice* pDevice, EffectTechnique* pTechnique, GpuInputLayout** ppInputLayout,
                                    std::uint32_t& inputLayoutSize)
{
    return Build(pDevice, pTechnique, ppInputLayout, nullptr, inputLayoutSize, nullptr);
}

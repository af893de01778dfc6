#pragma once
#include "engine/content/VertexSemantic.h"

#include <cstdint>
#include <vector>

class EffectTechnique;
class GpuDevice;
class GpuInputLayout;

// Input layouts from the vertex-shader input signature of a technique's
// first pass, laid out one element after another in signature order.
class EffectHelper final
{
public:
    EffectHelper() = delete;

    // Also fills the element list and ORs the elements' VertexSemantic flags
    // into inputLayoutID (which is not reset). False when the layout cannot
    // be created; when the technique or its first pass is invalid, also with
    // no layout, an empty list and size 0.
    static bool BuildInputLayout(GpuDevice* pDevice, EffectTechnique* pTechnique, GpuInputLayout** ppInputLayout,
                                 std::vector<InputLayoutElement>& inputLayoutDescriptions,
                                 std::uint32_t& inputLayoutSize, std::uint32_t& inputLayoutID);
    static bool BuildInputLayout(GpuDevice* pDevice, EffectTechnique* pTechnique, GpuInputLayout** ppInputLayout,
                                 std::uint32_t& inputLayoutSize);
};

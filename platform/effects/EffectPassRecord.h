#pragma once
#include "platform/effects/EffectPass.h"
#include "platform/gpu/GpuInputSignature.h"
#include "platform/gpu/GpuTypes.h"

#include <string>
#include <vector>

class EffectData;
class EffectProgram;
class GpuBlendState;
class GpuDepthStencilState;
class GpuRasterizerState;

class EffectPassRecord
{
public:
    explicit EffectPassRecord(EffectData& owner) : Owner(owner), View(this) {}
    EffectPassRecord(const EffectPassRecord&) = delete;
    EffectPassRecord& operator=(const EffectPassRecord&) = delete;

    EffectData& Owner;
    std::string Name;
    EffectProgram* Program = nullptr;
    // Its shaders were compiled for a device that draws nothing: no program
    // is linked, and applying the pass sets only its states.
    bool DrawsNothing = false;
    // Null: the pass names no such state, so the default applies.
    const GpuRasterizerDesc* Rasterizer = nullptr;
    const GpuBlendDesc* Blend = nullptr;
    const GpuDepthStencilDesc* DepthStencil = nullptr;
    // The same as the GPU layer's objects, when the effect has a device.
    GpuRasterizerState* GpuRasterizer = nullptr;
    GpuBlendState* GpuBlend = nullptr;
    GpuDepthStencilState* GpuDepthStencil = nullptr;
    float BlendFactor[4] = {0, 0, 0, 0};
    std::uint32_t SampleMask = 0xFFFFFFFFu;
    std::uint32_t StencilRef = 0;

    bool HasVertexShader = false;
    std::vector<std::string> SemanticNames; // storage for Signature's names
    std::vector<EffectSignatureElement> Signature;
    GpuInputSignature InputSignature; // the same, for creating input layouts

    EffectPass View;
};

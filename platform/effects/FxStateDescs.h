#pragma once
#include <cfloat>
#include <cstdint>

// State-object descriptions as effect files write them, with the numeric
// values effect files use, which are the GPU layer's own (so they map one to
// one onto its descs). Each member starts at what a state block that leaves
// it out gets.

struct FxRasterizerDesc
{
    std::uint32_t FillMode = 3; // 2 wireframe, 3 solid
    std::uint32_t CullMode = 3; // 1 none, 2 front, 3 back
    bool FrontCounterClockwise = false;
    std::int32_t DepthBias = 0;
    float DepthBiasClamp = 0.0f;
    float SlopeScaledDepthBias = 0.0f;
    bool DepthClipEnable = true;
    bool ScissorEnable = false;
    bool MultisampleEnable = false;
    bool AntialiasedLineEnable = false;
};

struct FxRenderTargetBlendDesc
{
    bool BlendEnable = false;
    std::uint32_t SrcBlend = 2;  // ONE
    std::uint32_t DestBlend = 1; // ZERO
    std::uint32_t BlendOp = 1;   // ADD
    std::uint32_t SrcBlendAlpha = 2;
    std::uint32_t DestBlendAlpha = 1;
    std::uint32_t BlendOpAlpha = 1;
    std::uint8_t RenderTargetWriteMask = 0x0F;
};

struct FxBlendDesc
{
    bool AlphaToCoverageEnable = false;
    bool IndependentBlendEnable = false;
    FxRenderTargetBlendDesc RenderTarget[8];
};

struct FxStencilOpDesc
{
    std::uint32_t StencilFailOp = 1;      // KEEP
    std::uint32_t StencilDepthFailOp = 1; // KEEP
    std::uint32_t StencilPassOp = 1;      // KEEP
    std::uint32_t StencilFunc = 8;        // ALWAYS
};

struct FxDepthStencilDesc
{
    bool DepthEnable = true;
    std::uint32_t DepthWriteMask = 1; // 0 zero, 1 all
    std::uint32_t DepthFunc = 2;      // LESS
    bool StencilEnable = false;
    std::uint8_t StencilReadMask = 0xFF;
    std::uint8_t StencilWriteMask = 0xFF;
    FxStencilOpDesc FrontFace;
    FxStencilOpDesc BackFace;
};

struct FxSamplerDesc
{
    std::uint32_t Filter = 0x15; // MIN_MAG_MIP_LINEAR
    std::uint32_t AddressU = 3;  // CLAMP
    std::uint32_t AddressV = 3;
    std::uint32_t AddressW = 3;
    float MipLODBias = 0.0f;
    std::uint32_t MaxAnisotropy = 1;
    std::uint32_t ComparisonFunc = 1; // NEVER
    float BorderColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float MinLOD = -FLT_MAX;
    float MaxLOD = FLT_MAX;
};

/*
 * Defines the plain value types the GPU layer passes around: feature levels, usage and flag bits,
 * slot limits, resource and view descriptions, input elements, topologies, viewports, and the
 * rasterizer, blend, depth-stencil and sampler state descriptions.
 */
#pragma once
#include "platform/gpu/GpuFormat.h"

#include <cstdint>

// Descriptions and enums of the GPU layer. Desc structs start from the
// layer's defaults, so `GpuRasterizerDesc desc;` is a usable state.

enum class GpuFeatureLevel : std::uint32_t
{
    // The major version is in the top hex digit and the minor in the next: Level_10_1 is 0xa100
    // and Level_11_0 is 0xb000, so levels compare in order as plain numbers.
    Level_9_1 = 0x9100,
    Level_9_2 = 0x9200,
    Level_9_3 = 0x9300,
    Level_10_0 = 0xa000,
    Level_10_1 = 0xa100,
    Level_11_0 = 0xb000,
    Level_11_1 = 0xb100,
};

enum class GpuUsage : std::uint32_t
{
    // The GL back end picks buffer storage by usage: Immutable takes its data only at creation,
    // Default also accepts later updates, Dynamic gets mutable storage for orphaning maps, and
    // Staging can be mapped for reading and writing.
    Default = 0,
    Immutable = 1,
    Dynamic = 2,
    Staging = 3,
};

// Bind flags (combine with |).
constexpr std::uint32_t GPU_BIND_VERTEX_BUFFER = 0x1;
constexpr std::uint32_t GPU_BIND_INDEX_BUFFER = 0x2;
constexpr std::uint32_t GPU_BIND_CONSTANT_BUFFER = 0x4;
constexpr std::uint32_t GPU_BIND_SHADER_RESOURCE = 0x8;
constexpr std::uint32_t GPU_BIND_STREAM_OUTPUT = 0x10;
constexpr std::uint32_t GPU_BIND_RENDER_TARGET = 0x20;
constexpr std::uint32_t GPU_BIND_DEPTH_STENCIL = 0x40;
constexpr std::uint32_t GPU_BIND_UNORDERED_ACCESS = 0x80;

// CPU access flags.
constexpr std::uint32_t GPU_CPU_ACCESS_WRITE = 0x10000;
constexpr std::uint32_t GPU_CPU_ACCESS_READ = 0x20000;

// Misc resource flags.
constexpr std::uint32_t GPU_RESOURCE_MISC_GENERATE_MIPS = 0x1;
constexpr std::uint32_t GPU_RESOURCE_MISC_TEXTURECUBE = 0x4;

// Clear flags of ClearDepthStencilView.
constexpr std::uint32_t GPU_CLEAR_DEPTH = 0x1;
constexpr std::uint32_t GPU_CLEAR_STENCIL = 0x2;

// Fixed upper bounds on a context's bind slots; the render target limit also sizes
// GpuBlendDesc::RenderTarget.
constexpr std::uint32_t GPU_MAX_VERTEX_BUFFER_SLOTS = 16;
constexpr std::uint32_t GPU_MAX_SHADER_RESOURCE_SLOTS = 32;
constexpr std::uint32_t GPU_MAX_SAMPLER_SLOTS = 16;
constexpr std::uint32_t GPU_MAX_RENDER_TARGETS = 8;
constexpr std::uint32_t GPU_MAX_VIEWPORTS = 16;

// Swap chains accept only Count 1.
struct GpuSampleDesc
{
    std::uint32_t Count = 1;
    std::uint32_t Quality = 0;
};

struct GpuBufferDesc
{
    std::uint32_t ByteWidth = 0;
    GpuUsage Usage = GpuUsage::Default;
    std::uint32_t BindFlags = 0;
    std::uint32_t CPUAccessFlags = 0;
    std::uint32_t MiscFlags = 0;
    std::uint32_t StructureByteStride = 0;
};

struct GpuTexture2DDesc
{
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // 0 asks for every level down to 1x1 on the larger side, so a 256x64 texture gets 9 levels
    // (256 down to 1). GlBackEnd sizes storage with MipLevels as it stands, so the value must be
    // resolved before it gets there.
    std::uint32_t MipLevels = 1; // 0: the full chain
    // Two cubes are 12 slices, and face f of cube c is slice c*6+f.
    std::uint32_t ArraySize = 1; // 6 per cube for TEXTURECUBE
    GpuFormat Format = GpuFormat::UNKNOWN;
    GpuSampleDesc SampleDesc;
    GpuUsage Usage = GpuUsage::Default;
    std::uint32_t BindFlags = 0;
    std::uint32_t CPUAccessFlags = 0;
    std::uint32_t MiscFlags = 0;
};

// Initial data of one subresource; subresource index = mip + slice * mipLevels.
struct GpuSubresourceData
{
    const void* pSysMem = nullptr;
    std::uint32_t SysMemPitch = 0;      // bytes per row (per block row when compressed)
    std::uint32_t SysMemSlicePitch = 0; // unused for 2D
};

struct GpuMappedSubresource
{
    void* pData = nullptr;
    std::uint32_t RowPitch = 0;
    std::uint32_t DepthPitch = 0;
};

enum class GpuMap : std::uint32_t
{
    Read = 1,
    Write = 2,
    ReadWrite = 3,
    WriteDiscard = 4,
    WriteNoOverwrite = 5,
};

struct GpuBox
{
    // back defaults to 1, so a box on a 2D subresource covers its single depth slice (front 0 to
    // back 1).
    std::uint32_t left = 0, top = 0, front = 0, right = 0, bottom = 0, back = 1;
};

enum class GpuViewDimension : std::uint32_t
{
    Unknown = 0,
    Buffer = 1,
    Texture1D = 2,
    Texture1DArray = 3,
    Texture2D = 4,
    Texture2DArray = 5,
    Texture2DMS = 6,
    Texture2DMSArray = 7,
    Texture3D = 8,
    TextureCube = 9,
    TextureCubeArray = 10,
};

struct GpuShaderResourceViewDesc
{
    GpuFormat Format = GpuFormat::UNKNOWN; // UNKNOWN: the texture's format
    GpuViewDimension ViewDimension = GpuViewDimension::Texture2D;
    std::uint32_t MostDetailedMip = 0;
    // MostDetailedMip 2 on a 5-level texture gives levels 2, 3 and 4.
    std::uint32_t MipLevels = 0xFFFFFFFFu; // all from MostDetailedMip on
    std::uint32_t FirstArraySlice = 0;     // first cube for cube arrays
    std::uint32_t ArraySize = 0xFFFFFFFFu; // slices (cubes for cube arrays); all
};

struct GpuRenderTargetViewDesc
{
    GpuFormat Format = GpuFormat::UNKNOWN;
    GpuViewDimension ViewDimension = GpuViewDimension::Texture2D;
    std::uint32_t MipSlice = 0;
    std::uint32_t FirstArraySlice = 0;
    // One slice by default; GlBackEnd builds one framebuffer per view from its mip, first slice
    // and slice count.
    std::uint32_t ArraySize = 1;
};

struct GpuDepthStencilViewDesc
{
    GpuFormat Format = GpuFormat::UNKNOWN;
    GpuViewDimension ViewDimension = GpuViewDimension::Texture2D;
    std::uint32_t Flags = 0;
    std::uint32_t MipSlice = 0;
    std::uint32_t FirstArraySlice = 0;
    std::uint32_t ArraySize = 1;
};

enum class GpuInputClassification : std::uint32_t
{
    PerVertexData = 0,
    PerInstanceData = 1,
};

constexpr std::uint32_t GPU_APPEND_ALIGNED_ELEMENT = 0xFFFFFFFFu;

struct GpuInputElementDesc
{
    // GpuVertexInputLocation resolves this name to a GL attribute location, ignoring case; a null
    // name there gives -1.
    const char* SemanticName = nullptr;
    std::uint32_t SemanticIndex = 0;
    GpuFormat Format = GpuFormat::UNKNOWN;
    std::uint32_t InputSlot = 0;
    std::uint32_t AlignedByteOffset = GPU_APPEND_ALIGNED_ELEMENT;
    GpuInputClassification InputSlotClass = GpuInputClassification::PerVertexData;
    // Read only for per-instance elements: the GL back end sets it as the binding divisor, so 1
    // advances once per instance, and per-vertex data uses 0.
    std::uint32_t InstanceDataStepRate = 0;
};

enum class GpuPrimitiveTopology : std::uint32_t
{
    Undefined = 0,
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    LineListAdj = 10,
    LineStripAdj = 11,
    TriangleListAdj = 12,
    TriangleStripAdj = 13,
};

struct GpuViewport
{
    float TopLeftX = 0.0f;
    float TopLeftY = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    float MinDepth = 0.0f;
    // The 0..1 depth range matches the zero-to-one clip control the GL back end sets.
    float MaxDepth = 1.0f;
};

struct GpuRect
{
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// ---- state objects ----

enum class GpuFillMode : std::uint32_t
{
    Wireframe = 2,
    Solid = 3
};
enum class GpuCullMode : std::uint32_t
{
    None = 1,
    Front = 2,
    Back = 3
};

struct GpuRasterizerDesc
{
    // Solid fill, back faces culled, clockwise front faces; the GL back end also sets
    // glFrontFace(GL_CW) at start.
    GpuFillMode FillMode = GpuFillMode::Solid;
    GpuCullMode CullMode = GpuCullMode::Back;
    bool FrontCounterClockwise = false;
    std::int32_t DepthBias = 0;
    float DepthBiasClamp = 0.0f;
    float SlopeScaledDepthBias = 0.0f;
    bool DepthClipEnable = true;
    bool ScissorEnable = false;
    bool MultisampleEnable = false;
    bool AntialiasedLineEnable = false;
};

enum class GpuBlend : std::uint32_t
{
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    SrcAlphaSat = 11,
    BlendFactor = 14,
    InvBlendFactor = 15,
    Src1Color = 16,
    InvSrc1Color = 17,
    Src1Alpha = 18,
    InvSrc1Alpha = 19,
};

enum class GpuBlendOp : std::uint32_t
{
    Add = 1,
    Subtract = 2,
    RevSubtract = 3,
    Min = 4,
    Max = 5
};

constexpr std::uint8_t GPU_COLOR_WRITE_ENABLE_RED = 1;
constexpr std::uint8_t GPU_COLOR_WRITE_ENABLE_GREEN = 2;
constexpr std::uint8_t GPU_COLOR_WRITE_ENABLE_BLUE = 4;
constexpr std::uint8_t GPU_COLOR_WRITE_ENABLE_ALPHA = 8;
// The bits are 1|2|4|8, so writing colour but not alpha is 7.
constexpr std::uint8_t GPU_COLOR_WRITE_ENABLE_ALL = 15;

struct GpuRenderTargetBlendDesc
{
    bool BlendEnable = false;
    GpuBlend SrcBlend = GpuBlend::One;
    GpuBlend DestBlend = GpuBlend::Zero;
    GpuBlendOp BlendOp = GpuBlendOp::Add;
    GpuBlend SrcBlendAlpha = GpuBlend::One;
    GpuBlend DestBlendAlpha = GpuBlend::Zero;
    GpuBlendOp BlendOpAlpha = GpuBlendOp::Add;
    std::uint8_t RenderTargetWriteMask = GPU_COLOR_WRITE_ENABLE_ALL;
};

struct GpuBlendDesc
{
    bool AlphaToCoverageEnable = false;
    bool IndependentBlendEnable = false; // false: RenderTarget[0] applies to all
    GpuRenderTargetBlendDesc RenderTarget[GPU_MAX_RENDER_TARGETS];
};

enum class GpuComparisonFunc : std::uint32_t
{
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

enum class GpuDepthWriteMask : std::uint32_t
{
    Zero = 0,
    All = 1
};

enum class GpuStencilOp : std::uint32_t
{
    Keep = 1,
    Zero = 2,
    Replace = 3,
    IncrSat = 4,
    DecrSat = 5,
    Invert = 6,
    Incr = 7,
    Decr = 8,
};

struct GpuDepthStencilOpDesc
{
    GpuStencilOp StencilFailOp = GpuStencilOp::Keep;
    GpuStencilOp StencilDepthFailOp = GpuStencilOp::Keep;
    GpuStencilOp StencilPassOp = GpuStencilOp::Keep;
    GpuComparisonFunc StencilFunc = GpuComparisonFunc::Always;
};

struct GpuDepthStencilDesc
{
    // Depth test on with Less and depth writes on; stencil off, with full read and write masks
    // ready for when it is enabled.
    bool DepthEnable = true;
    GpuDepthWriteMask DepthWriteMask = GpuDepthWriteMask::All;
    GpuComparisonFunc DepthFunc = GpuComparisonFunc::Less;
    bool StencilEnable = false;
    std::uint8_t StencilReadMask = 0xFF;
    std::uint8_t StencilWriteMask = 0xFF;
    GpuDepthStencilOpDesc FrontFace;
    GpuDepthStencilOpDesc BackFace;
};

// Filter values are bit sets: bit 0x1 linear mip,
// 0x4 linear mag, 0x10 linear min, 0x40 anisotropic, 0x80 comparison.
enum class GpuFilter : std::uint32_t
{
    MinMagMipPoint = 0x0,
    MinMagPointMipLinear = 0x1,
    MinPointMagLinearMipPoint = 0x4,
    MinPointMagMipLinear = 0x5,
    MinLinearMagMipPoint = 0x10,
    MinLinearMagPointMipLinear = 0x11,
    MinMagLinearMipPoint = 0x14,
    // MinMagMipLinear is 0x10|0x4|0x1 = 0x15; Anisotropic (0x55) adds 0x40 to it, and each
    // comparison filter adds 0x80, so ComparisonAnisotropic is 0xd5.
    MinMagMipLinear = 0x15,
    Anisotropic = 0x55,
    ComparisonMinMagMipPoint = 0x80,
    ComparisonMinMagPointMipLinear = 0x81,
    ComparisonMinPointMagLinearMipPoint = 0x84,
    ComparisonMinPointMagMipLinear = 0x85,
    ComparisonMinLinearMagMipPoint = 0x90,
    ComparisonMinLinearMagPointMipLinear = 0x91,
    ComparisonMinMagLinearMipPoint = 0x94,
    ComparisonMinMagMipLinear = 0x95,
    ComparisonAnisotropic = 0xd5,
};

enum class GpuTextureAddressMode : std::uint32_t
{
    Wrap = 1,
    Mirror = 2,
    Clamp = 3,
    Border = 4,
    MirrorOnce = 5,
};

struct GpuSamplerDesc
{
    // Trilinear filtering, clamped on every axis, with no comparison and no anisotropy
    // (MaxAnisotropy 1).
    GpuFilter Filter = GpuFilter::MinMagMipLinear;
    GpuTextureAddressMode AddressU = GpuTextureAddressMode::Clamp;
    GpuTextureAddressMode AddressV = GpuTextureAddressMode::Clamp;
    GpuTextureAddressMode AddressW = GpuTextureAddressMode::Clamp;
    float MipLODBias = 0.0f;
    std::uint32_t MaxAnisotropy = 1;
    GpuComparisonFunc ComparisonFunc = GpuComparisonFunc::Never;
    float BorderColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // ±FLT_MAX, so the LOD range is not clamped.
    float MinLOD = -3.402823466e+38f;
    float MaxLOD = 3.402823466e+38f;
};

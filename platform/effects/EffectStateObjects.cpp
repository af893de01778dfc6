/*
 * Converts the document's rasterizer, blend, depth-stencil and sampler descs into the GPU layer's
 * descs when constructed. With a device, state objects for the first three are created at once,
 * while sampler states are made on the first Sampler call for a name and their GL names cached.
 * The destructor releases the device objects it holds; without a device, the GL samplers it
 * created are deleted directly. Apply is static and sets a pass's state through the GL pipeline
 * from descs, using defaults for null ones.
 */
#include "platform/effects/EffectStateObjects.h"

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuInternal.h"
#include "platform/gpu/gl/GlPipeline.h"
#include "platform/gpu/gl/GlStateMaps.h"

namespace
{
// Returns a pointer to the stored desc, which stays valid while the entry is in the map; null when
// the name is absent.
template <typename T>
const T* Find(const std::map<std::string, T>& map, const std::string& name)
{
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

// Returns the stored object pointer itself, or null when the name is absent.
template <typename T>
T* FindObject(const std::map<std::string, T*>& map, const std::string& name)
{
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

// The file's descs use the GPU layer's numbering, so fields map one to one.
// Values out of range stay so: the device refuses them, GL maps them to its
// defaults.
GpuRasterizerDesc ToGpu(const FxRasterizerDesc& d)
{
    GpuRasterizerDesc g;
    g.FillMode = static_cast<GpuFillMode>(d.FillMode);
    g.CullMode = static_cast<GpuCullMode>(d.CullMode);
    g.FrontCounterClockwise = d.FrontCounterClockwise;
    g.DepthBias = d.DepthBias;
    g.DepthBiasClamp = d.DepthBiasClamp;
    g.SlopeScaledDepthBias = d.SlopeScaledDepthBias;
    g.DepthClipEnable = d.DepthClipEnable;
    g.ScissorEnable = d.ScissorEnable;
    g.MultisampleEnable = d.MultisampleEnable;
    g.AntialiasedLineEnable = d.AntialiasedLineEnable;
    return g;
}

GpuBlendDesc ToGpu(const FxBlendDesc& d)
{
    GpuBlendDesc g;
    g.AlphaToCoverageEnable = d.AlphaToCoverageEnable;
    g.IndependentBlendEnable = d.IndependentBlendEnable;
    // All eight render targets are copied whether or not IndependentBlendEnable is set.
    for (int i = 0; i < 8; ++i)
    {
        const FxRenderTargetBlendDesc& r = d.RenderTarget[i];
        GpuRenderTargetBlendDesc& t = g.RenderTarget[i];
        t.BlendEnable = r.BlendEnable;
        t.SrcBlend = static_cast<::GpuBlend>(r.SrcBlend);
        t.DestBlend = static_cast<::GpuBlend>(r.DestBlend);
        t.BlendOp = static_cast<GpuBlendOp>(r.BlendOp);
        t.SrcBlendAlpha = static_cast<::GpuBlend>(r.SrcBlendAlpha);
        t.DestBlendAlpha = static_cast<::GpuBlend>(r.DestBlendAlpha);
        t.BlendOpAlpha = static_cast<GpuBlendOp>(r.BlendOpAlpha);
        t.RenderTargetWriteMask = r.RenderTargetWriteMask;
    }
    return g;
}

GpuDepthStencilOpDesc ToGpu(const FxStencilOpDesc& d)
{
    GpuDepthStencilOpDesc g;
    g.StencilFailOp = static_cast<GpuStencilOp>(d.StencilFailOp);
    g.StencilDepthFailOp = static_cast<GpuStencilOp>(d.StencilDepthFailOp);
    g.StencilPassOp = static_cast<GpuStencilOp>(d.StencilPassOp);
    g.StencilFunc = static_cast<GpuComparisonFunc>(d.StencilFunc);
    return g;
}

GpuDepthStencilDesc ToGpu(const FxDepthStencilDesc& d)
{
    GpuDepthStencilDesc g;
    g.DepthEnable = d.DepthEnable;
    g.DepthWriteMask = static_cast<GpuDepthWriteMask>(d.DepthWriteMask);
    g.DepthFunc = static_cast<GpuComparisonFunc>(d.DepthFunc);
    g.StencilEnable = d.StencilEnable;
    g.StencilReadMask = d.StencilReadMask;
    g.StencilWriteMask = d.StencilWriteMask;
    // Both faces go through the stencil-op overload above.
    g.FrontFace = ToGpu(d.FrontFace);
    g.BackFace = ToGpu(d.BackFace);
    return g;
}

GpuSamplerDesc ToGpu(const FxSamplerDesc& d)
{
    GpuSamplerDesc g;
    g.Filter = static_cast<GpuFilter>(d.Filter);
    g.AddressU = static_cast<GpuTextureAddressMode>(d.AddressU);
    g.AddressV = static_cast<GpuTextureAddressMode>(d.AddressV);
    g.AddressW = static_cast<GpuTextureAddressMode>(d.AddressW);
    g.MipLODBias = d.MipLODBias;
    g.MaxAnisotropy = d.MaxAnisotropy;
    g.ComparisonFunc = static_cast<GpuComparisonFunc>(d.ComparisonFunc);
    for (int i = 0; i < 4; ++i)
        g.BorderColor[i] = d.BorderColor[i];
    g.MinLOD = d.MinLOD;
    g.MaxLOD = d.MaxLOD;
    return g;
}

// A device's state object for every desc; a desc it refuses has none, and
// the pass that names it gets the default state.
template <typename Desc, typename State>
void CreateStates(const std::map<std::string, Desc>& descs, std::map<std::string, State*>& states,
                  HRESULT (GpuDevice::*create)(const Desc*, State**), GpuDevice& device)
{
    // Each created object is kept in the map until the destructor releases it.
    for (const auto& [name, desc] : descs)
    {
        State* p = nullptr;
        // The create method is called through the member pointer, so one template serves the three
        // state kinds.
        if (SUCCEEDED((device.*create)(&desc, &p)))
            states[name] = p;
    }
}

// Desc must be given explicitly, as it appears only in the return type; the element overload is
// picked by FxDesc.
template <typename Desc, typename FxDesc>
std::map<std::string, Desc> ToGpu(const std::map<std::string, FxDesc>& descs)
{
    std::map<std::string, Desc> out;
    for (const auto& [name, desc] : descs)
        out.emplace(name, ToGpu(desc));
    return out;
}

template <typename T>
void ReleaseAll(std::map<std::string, T*>& objects)
{
    // Drops the reference each entry holds; the entries stay in the map, so this runs from the
    // destructor.
    for (auto& [name, p] : objects)
        p->Release();
}
}

// The descs are converted even without a device, so Rasterizer, Blend and DepthStencil still
// answer for the GL path.
EffectStateObjects::EffectStateObjects(const FxDocument& document, GpuDevice* pDevice)
    : m_Rasterizers(ToGpu<GpuRasterizerDesc>(document.Rasterizers)),
      m_Blends(ToGpu<GpuBlendDesc>(document.Blends)),
      m_DepthStencils(ToGpu<GpuDepthStencilDesc>(document.DepthStencils)),
      m_SamplerDescs(ToGpu<GpuSamplerDesc>(document.Samplers)),
      m_pDevice(pDevice)
{
    if (!pDevice)
        return;
    CreateStates(m_Rasterizers, m_GpuRasterizers, &GpuDevice::CreateRasterizerState, *pDevice);
    CreateStates(m_Blends, m_GpuBlends, &GpuDevice::CreateBlendState, *pDevice);
    CreateStates(m_DepthStencils, m_GpuDepthStencils, &GpuDevice::CreateDepthStencilState, *pDevice);
}

EffectStateObjects::~EffectStateObjects()
{
    ReleaseAll(m_GpuRasterizers);
    ReleaseAll(m_GpuBlends);
    ReleaseAll(m_GpuDepthStencils);
    ReleaseAll(m_GpuSamplers);
    // With a device, the cached GL names belong to the sampler states released above, so only the
    // device-less path deletes them itself.
    if (!m_pDevice)
        for (auto& [name, sampler] : m_Samplers)
            glDeleteSamplers(1, &sampler);
}

GpuRasterizerState* EffectStateObjects::GpuRasterizer(const std::string& name) const
{
    return FindObject(m_GpuRasterizers, name);
}
GpuBlendState* EffectStateObjects::GpuBlend(const std::string& name) const { return FindObject(m_GpuBlends, name); }
GpuDepthStencilState* EffectStateObjects::GpuDepthStencil(const std::string& name) const
{
    return FindObject(m_GpuDepthStencils, name);
}

const GpuRasterizerDesc* EffectStateObjects::Rasterizer(const std::string& name) const
{
    return Find(m_Rasterizers, name);
}
const GpuBlendDesc* EffectStateObjects::Blend(const std::string& name) const { return Find(m_Blends, name); }
const GpuDepthStencilDesc* EffectStateObjects::DepthStencil(const std::string& name) const
{
    return Find(m_DepthStencils, name);
}

unsigned EffectStateObjects::Sampler(const std::string& name)
{
    // An empty name is neither looked up nor cached.
    if (name.empty())
        return 0;
    auto it = m_Samplers.find(name);
    // A cached 0 from a failed creation is returned here too, so creation is not retried for that
    // name.
    if (it != m_Samplers.end())
        return it->second;
    const GpuSamplerDesc* pDesc = Find(m_SamplerDescs, name);
    // A name with no sampler block gets the default-constructed file desc converted, so it still
    // gets a sampler with the default state.
    const GpuSamplerDesc desc = pDesc ? *pDesc : ToGpu(FxSamplerDesc());
    unsigned sampler = 0;
    if (m_pDevice)
    {
        GpuSamplerState* p = nullptr;
        if (SUCCEEDED(m_pDevice->CreateSamplerState(&desc, &p)))
        {
            m_GpuSamplers[name] = p;
            // The map keeps the state object; the returned name is its GL sampler.
            sampler = GpuInternal::NativeOf(p);
        }
    }
    else
        sampler = GlCreateSampler(desc);
    // Stored even when creation failed, as 0.
    m_Samplers[name] = sampler;
    return sampler;
}

void EffectStateObjects::Apply(const GpuRasterizerDesc* pRasterizer, const GpuBlendDesc* pBlend,
                               const float blendFactor[4], std::uint32_t sampleMask,
                               const GpuDepthStencilDesc* pDepthStencil, std::uint32_t stencilRef)
{
    // Blend factor used when no blend desc is given, so a caller's factor never pairs with the
    // default blend.
    static const float zero[4] = {0, 0, 0, 0};
    // Only the scissor test is switched: the rectangles are the caller's.
    GlPipeline::ApplyRasterizerState(pRasterizer ? *pRasterizer : GpuRasterizerDesc());
    GlPipeline::ApplyBlend(pBlend ? *pBlend : GpuBlendDesc(), pBlend ? blendFactor : zero, sampleMask);
    GlPipeline::ApplyDepthStencil(pDepthStencil ? *pDepthStencil : GpuDepthStencilDesc(), stencilRef);
}

#include "platform/effects/EffectStateObjects.h"

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuInternal.h"
#include "platform/gpu/gl/GlStateMaps.h"

#include <epoxy/gl.h>

namespace
{
GLenum BlendFactor(std::uint32_t f)
{
    switch (f)
    {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    case 14: return GL_CONSTANT_COLOR;
    case 15: return GL_ONE_MINUS_CONSTANT_COLOR;
    case 16: return GL_SRC1_COLOR;
    case 17: return GL_ONE_MINUS_SRC1_COLOR;
    case 18: return GL_SRC1_ALPHA;
    case 19: return GL_ONE_MINUS_SRC1_ALPHA;
    default: return GL_ONE;
    }
}

GLenum BlendOp(std::uint32_t op)
{
    switch (op)
    {
    case 2: return GL_FUNC_SUBTRACT;
    case 3: return GL_FUNC_REVERSE_SUBTRACT;
    case 4: return GL_MIN;
    case 5: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum Comparison(std::uint32_t f)
{
    switch (f)
    {
    case 1: return GL_NEVER;
    case 2: return GL_LESS;
    case 3: return GL_EQUAL;
    case 4: return GL_LEQUAL;
    case 5: return GL_GREATER;
    case 6: return GL_NOTEQUAL;
    case 7: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLenum StencilOp(std::uint32_t op)
{
    switch (op)
    {
    case 2: return GL_ZERO;
    case 3: return GL_REPLACE;
    case 4: return GL_INCR;
    case 5: return GL_DECR;
    case 6: return GL_INVERT;
    case 7: return GL_INCR_WRAP;
    case 8: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

template <typename T>
const T* Find(const std::map<std::string, T>& map, const std::string& name)
{
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

template <typename T>
T* FindObject(const std::map<std::string, T*>& map, const std::string& name)
{
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

// The file's descs use the GPU layer's numbering, so fields map one to one.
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
}

EffectStateObjects::EffectStateObjects(const FxDocument& document, GpuDevice* pDevice)
    : m_Rasterizers(document.Rasterizers), m_Blends(document.Blends), m_DepthStencils(document.DepthStencils),
      m_SamplerDescs(document.Samplers), m_pDevice(pDevice)
{
    if (!pDevice)
        return;
    for (const auto& [name, desc] : m_Rasterizers)
    {
        GpuRasterizerDesc d = ToGpu(desc);
        GpuRasterizerState* p = nullptr;
        if (SUCCEEDED(pDevice->CreateRasterizerState(&d, &p)))
            m_GpuRasterizers[name] = p;
    }
    for (const auto& [name, desc] : m_Blends)
    {
        GpuBlendDesc d = ToGpu(desc);
        GpuBlendState* p = nullptr;
        if (SUCCEEDED(pDevice->CreateBlendState(&d, &p)))
            m_GpuBlends[name] = p;
    }
    for (const auto& [name, desc] : m_DepthStencils)
    {
        GpuDepthStencilDesc d = ToGpu(desc);
        GpuDepthStencilState* p = nullptr;
        if (SUCCEEDED(pDevice->CreateDepthStencilState(&d, &p)))
            m_GpuDepthStencils[name] = p;
    }
}

EffectStateObjects::~EffectStateObjects()
{
    for (auto& [name, p] : m_GpuRasterizers)
        p->Release();
    for (auto& [name, p] : m_GpuBlends)
        p->Release();
    for (auto& [name, p] : m_GpuDepthStencils)
        p->Release();
    for (auto& [name, p] : m_GpuSamplers)
        p->Release();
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

const FxRasterizerDesc* EffectStateObjects::Rasterizer(const std::string& name) const
{
    return Find(m_Rasterizers, name);
}
const FxBlendDesc* EffectStateObjects::Blend(const std::string& name) const { return Find(m_Blends, name); }
const FxDepthStencilDesc* EffectStateObjects::DepthStencil(const std::string& name) const
{
    return Find(m_DepthStencils, name);
}

unsigned EffectStateObjects::Sampler(const std::string& name)
{
    if (name.empty())
        return 0;
    auto it = m_Samplers.find(name);
    if (it != m_Samplers.end())
        return it->second;
    const FxSamplerDesc* desc = Find(m_SamplerDescs, name);
    const FxSamplerDesc d = desc ? *desc : FxSamplerDesc();
    unsigned sampler = 0;
    if (m_pDevice)
    {
        GpuSamplerDesc g = ToGpu(d);
        GpuSamplerState* p = nullptr;
        if (SUCCEEDED(m_pDevice->CreateSamplerState(&g, &p)))
        {
            m_GpuSamplers[name] = p;
            sampler = GpuInternal::NativeOf(p);
        }
    }
    else
        sampler = CreateSampler(d);
    m_Samplers[name] = sampler;
    return sampler;
}

unsigned EffectStateObjects::CreateSampler(const FxSamplerDesc& d)
{
    GLuint s = 0;
    glCreateSamplers(1, &s);
    GlConfigureSampler(s, ToGpu(d));
    return s;
}

void EffectStateObjects::Apply(const FxRasterizerDesc* rasterizer, const FxBlendDesc* blend,
                               const float blendFactor[4], std::uint32_t sampleMask,
                               const FxDepthStencilDesc* depthStencil, std::uint32_t stencilRef)
{
    static const FxRasterizerDesc defaultRasterizer;
    static const FxBlendDesc defaultBlend;
    static const FxDepthStencilDesc defaultDepthStencil;
    const FxRasterizerDesc& r = rasterizer ? *rasterizer : defaultRasterizer;
    const FxBlendDesc& b = blend ? *blend : defaultBlend;
    const FxDepthStencilDesc& d = depthStencil ? *depthStencil : defaultDepthStencil;

    glPolygonMode(GL_FRONT_AND_BACK, r.FillMode == 2 ? GL_LINE : GL_FILL);
    if (r.CullMode == 1)
        glDisable(GL_CULL_FACE);
    else
    {
        glEnable(GL_CULL_FACE);
        glCullFace(r.CullMode == 2 ? GL_FRONT : GL_BACK);
    }
    // With the upper-left clip origin the rendering uses, clockwise is GL_CW.
    glFrontFace(r.FrontCounterClockwise ? GL_CCW : GL_CW);
    if (r.DepthBias != 0 || r.SlopeScaledDepthBias != 0.0f)
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(r.SlopeScaledDepthBias, static_cast<float>(r.DepthBias));
    }
    else
        glDisable(GL_POLYGON_OFFSET_FILL);
    if (r.DepthClipEnable)
        glDisable(GL_DEPTH_CLAMP);
    else
        glEnable(GL_DEPTH_CLAMP);
    if (r.ScissorEnable)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);

    if (b.AlphaToCoverageEnable)
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    else
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    for (GLuint i = 0; i < 8; ++i)
    {
        const FxRenderTargetBlendDesc& rt = b.RenderTarget[b.IndependentBlendEnable ? i : 0];
        if (rt.BlendEnable)
        {
            glEnablei(GL_BLEND, i);
            glBlendFuncSeparatei(i, BlendFactor(rt.SrcBlend), BlendFactor(rt.DestBlend), BlendFactor(rt.SrcBlendAlpha),
                                 BlendFactor(rt.DestBlendAlpha));
            glBlendEquationSeparatei(i, BlendOp(rt.BlendOp), BlendOp(rt.BlendOpAlpha));
        }
        else
            glDisablei(GL_BLEND, i);
        glColorMaski(i, (rt.RenderTargetWriteMask & 1) != 0, (rt.RenderTargetWriteMask & 2) != 0,
                     (rt.RenderTargetWriteMask & 4) != 0, (rt.RenderTargetWriteMask & 8) != 0);
    }
    static const float zero[4] = {0, 0, 0, 0};
    const float* f = blend ? blendFactor : zero;
    glBlendColor(f[0], f[1], f[2], f[3]);
    if (sampleMask != 0xFFFFFFFFu)
    {
        glEnable(GL_SAMPLE_MASK);
        glSampleMaski(0, sampleMask);
    }
    else
        glDisable(GL_SAMPLE_MASK);

    if (d.DepthEnable)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(Comparison(d.DepthFunc));
        glDepthMask(d.DepthWriteMask != 0 ? GL_TRUE : GL_FALSE);
    }
    else
    {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE); // no writes without the test; keeps depth clears working
    }
    if (d.StencilEnable)
    {
        glEnable(GL_STENCIL_TEST);
        glStencilFuncSeparate(GL_FRONT, Comparison(d.FrontFace.StencilFunc), static_cast<GLint>(stencilRef),
                              d.StencilReadMask);
        glStencilFuncSeparate(GL_BACK, Comparison(d.BackFace.StencilFunc), static_cast<GLint>(stencilRef),
                              d.StencilReadMask);
        glStencilOpSeparate(GL_FRONT, StencilOp(d.FrontFace.StencilFailOp), StencilOp(d.FrontFace.StencilDepthFailOp),
                            StencilOp(d.FrontFace.StencilPassOp));
        glStencilOpSeparate(GL_BACK, StencilOp(d.BackFace.StencilFailOp), StencilOp(d.BackFace.StencilDepthFailOp),
                            StencilOp(d.BackFace.StencilPassOp));
        glStencilMask(d.StencilWriteMask);
    }
    else
        glDisable(GL_STENCIL_TEST);
}

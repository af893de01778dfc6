#include "platform/effects/EffectStateObjects.h"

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

GLenum Address(std::uint32_t a)
{
    switch (a)
    {
    case 1: return GL_REPEAT;
    case 2: return GL_MIRRORED_REPEAT;
    case 4: return GL_CLAMP_TO_BORDER;
    case 5: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_CLAMP_TO_EDGE;
    }
}

template <typename T>
const T* Find(const std::map<std::string, T>& map, const std::string& name)
{
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}
}

EffectStateObjects::EffectStateObjects(const FxDocument& document)
    : m_Rasterizers(document.Rasterizers), m_Blends(document.Blends), m_DepthStencils(document.DepthStencils),
      m_SamplerDescs(document.Samplers)
{
}

EffectStateObjects::~EffectStateObjects()
{
    for (auto& [name, sampler] : m_Samplers)
        glDeleteSamplers(1, &sampler);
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
    unsigned sampler = CreateSampler(desc ? *desc : FxSamplerDesc());
    m_Samplers[name] = sampler;
    return sampler;
}

unsigned EffectStateObjects::CreateSampler(const FxSamplerDesc& d)
{
    GLuint s = 0;
    glCreateSamplers(1, &s);
    bool anisotropic = (d.Filter & 0x40) != 0;
    bool minLinear = (d.Filter & 0x10) != 0 || anisotropic;
    bool magLinear = (d.Filter & 0x04) != 0 || anisotropic;
    bool mipLinear = (d.Filter & 0x01) != 0 || anisotropic;
    GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                 : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(Address(d.AddressU)));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(Address(d.AddressV)));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_R, static_cast<GLint>(Address(d.AddressW)));
    glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, d.MipLODBias);
    glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, d.MinLOD);
    glSamplerParameterf(s, GL_TEXTURE_MAX_LOD, d.MaxLOD);
    glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, d.BorderColor);
    if (anisotropic && epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY, static_cast<float>(d.MaxAnisotropy));
    if ((d.Filter & 0x180) == 0x80)
    {
        glSamplerParameteri(s, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(s, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(Comparison(d.ComparisonFunc)));
    }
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

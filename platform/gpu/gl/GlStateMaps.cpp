/*
 * Converts the back end's state enums into GL enums, and builds GL sampler objects and buffer
 * map-access bits from the back end's descriptions. Each switch maps value for value and falls
 * back after it for out-of-range input: GL_ALWAYS, GL_ONE, GL_FUNC_ADD, GL_KEEP, GlNoDrawMode, or
 * 0 from GlAddressMode, which GlCreateSampler turns into clamp-to-edge. Nothing here keeps state;
 * GlCreateSampler needs a current GL context.
 */
#include "platform/gpu/gl/GlStateMaps.h"

#include <algorithm>

GLenum GlCompareFunc(GpuComparisonFunc func)
{
    switch (func)
    {
    case GpuComparisonFunc::Never: return GL_NEVER;
    case GpuComparisonFunc::Less: return GL_LESS;
    case GpuComparisonFunc::Equal: return GL_EQUAL;
    case GpuComparisonFunc::LessEqual: return GL_LEQUAL;
    case GpuComparisonFunc::Greater: return GL_GREATER;
    case GpuComparisonFunc::NotEqual: return GL_NOTEQUAL;
    case GpuComparisonFunc::GreaterEqual: return GL_GEQUAL;
    case GpuComparisonFunc::Always: return GL_ALWAYS;
    }
    // An out-of-range value compares as Always, so the test passes.
    return GL_ALWAYS;
}

GLenum GlAddressMode(GpuTextureAddressMode mode)
{
    switch (mode)
    {
    case GpuTextureAddressMode::Wrap: return GL_REPEAT;
    case GpuTextureAddressMode::Mirror: return GL_MIRRORED_REPEAT;
    case GpuTextureAddressMode::Clamp: return GL_CLAMP_TO_EDGE;
    case GpuTextureAddressMode::Border: return GL_CLAMP_TO_BORDER;
    case GpuTextureAddressMode::MirrorOnce: return GL_MIRROR_CLAMP_TO_EDGE;
    }
    return 0;
}

GLenum GlBlendFactor(GpuBlend blend)
{
    switch (blend)
    {
    case GpuBlend::Zero: return GL_ZERO;
    case GpuBlend::One: return GL_ONE;
    case GpuBlend::SrcColor: return GL_SRC_COLOR;
    case GpuBlend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case GpuBlend::SrcAlpha: return GL_SRC_ALPHA;
    case GpuBlend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case GpuBlend::DestAlpha: return GL_DST_ALPHA;
    case GpuBlend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case GpuBlend::DestColor: return GL_DST_COLOR;
    case GpuBlend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case GpuBlend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    case GpuBlend::BlendFactor: return GL_CONSTANT_COLOR;
    case GpuBlend::InvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    case GpuBlend::Src1Color: return GL_SRC1_COLOR;
    case GpuBlend::InvSrc1Color: return GL_ONE_MINUS_SRC1_COLOR;
    case GpuBlend::Src1Alpha: return GL_SRC1_ALPHA;
    case GpuBlend::InvSrc1Alpha: return GL_ONE_MINUS_SRC1_ALPHA;
    }
    return GL_ONE;
}

GLenum GlBlendEquation(GpuBlendOp op)
{
    switch (op)
    {
    case GpuBlendOp::Add: return GL_FUNC_ADD;
    case GpuBlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case GpuBlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case GpuBlendOp::Min: return GL_MIN;
    case GpuBlendOp::Max: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum GlStencilOp(GpuStencilOp op)
{
    switch (op)
    {
    case GpuStencilOp::Keep: return GL_KEEP;
    case GpuStencilOp::Zero: return GL_ZERO;
    case GpuStencilOp::Replace: return GL_REPLACE;
    // IncrSat and DecrSat stop at the stencil limits, as GL_INCR and GL_DECR do; plain Incr and
    // Decr wrap. With 8-bit stencil, 255 incremented stays 255 under IncrSat and becomes 0 under
    // Incr.
    case GpuStencilOp::IncrSat: return GL_INCR;
    case GpuStencilOp::DecrSat: return GL_DECR;
    case GpuStencilOp::Invert: return GL_INVERT;
    case GpuStencilOp::Incr: return GL_INCR_WRAP;
    case GpuStencilOp::Decr: return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

GLenum GlDrawMode(GpuPrimitiveTopology topology)
{
    switch (topology)
    {
    case GpuPrimitiveTopology::PointList: return GL_POINTS;
    case GpuPrimitiveTopology::LineList: return GL_LINES;
    case GpuPrimitiveTopology::LineStrip: return GL_LINE_STRIP;
    case GpuPrimitiveTopology::TriangleList: return GL_TRIANGLES;
    case GpuPrimitiveTopology::TriangleStrip: return GL_TRIANGLE_STRIP;
    case GpuPrimitiveTopology::LineListAdj: return GL_LINES_ADJACENCY;
    case GpuPrimitiveTopology::LineStripAdj: return GL_LINE_STRIP_ADJACENCY;
    case GpuPrimitiveTopology::TriangleListAdj: return GL_TRIANGLES_ADJACENCY;
    case GpuPrimitiveTopology::TriangleStripAdj: return GL_TRIANGLE_STRIP_ADJACENCY;
    // Any topology not listed maps to GlNoDrawMode.
    default: return GlNoDrawMode;
    }
}

GLuint GlCreateSampler(const GpuSamplerDesc& desc)
{
    GLuint sampler = 0;
    glCreateSamplers(1, &sampler);
    const auto filter = static_cast<std::uint32_t>(desc.Filter);
    // The filter bits are read independently: 0x40 forces every stage linear; otherwise 0x10
    // selects linear minification, 0x4 linear magnification and 0x1 linear mip blending. Example:
    // 0x14 gives GL_LINEAR_MIPMAP_NEAREST with linear magnification; 0x1 alone gives
    // GL_NEAREST_MIPMAP_LINEAR with nearest magnification.
    const bool anisotropic = (filter & 0x40u) != 0;
    const bool minLinear = anisotropic || (filter & 0x10u);
    const bool magLinear = anisotropic || (filter & 0x4u);
    const bool mipLinear = anisotropic || (filter & 0x1u);
    const GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                       : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    // An address mode out of range clamps.
    const auto address = [](GpuTextureAddressMode mode)
    {
        const GLenum gl = GlAddressMode(mode);
        return static_cast<GLint>(gl ? gl : GL_CLAMP_TO_EDGE);
    };
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, address(desc.AddressU));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, address(desc.AddressV));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, address(desc.AddressW));
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, desc.MipLODBias);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, desc.MinLOD);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, desc.MaxLOD);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, desc.BorderColor);
    // Anisotropy is set only when one of the two extensions is reported; MaxAnisotropy 0 is raised
    // to 1.
    if (anisotropic && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")))
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            static_cast<float>(std::max(1u, desc.MaxAnisotropy)));
    // Comparison filters only; the minimum/maximum filters (0x100 set) do not compare.
    if ((filter & 0x180u) == 0x80u)
    {
        // Example: 0x95 has 0x80 without 0x100 and compares with ComparisonFunc; 0x195 does not.
        // Without this block the sampler keeps GL's default of no comparison.
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(GlCompareFunc(desc.ComparisonFunc)));
    }
    return sampler;
}

GLbitfield GlBufferMapAccess(const GpuBufferDesc& desc, GpuMap mapType)
{
    const bool canRead = desc.CPUAccessFlags & GPU_CPU_ACCESS_READ;
    const bool canWrite = desc.CPUAccessFlags & GPU_CPU_ACCESS_WRITE;
    // Dynamic buffers ignore CPUAccessFlags: WriteDiscard maps for writing and invalidates the
    // whole old contents, WriteNoOverwrite maps without synchronising with pending GPU use, and
    // any other map type gives 0.
    if (desc.Usage == GpuUsage::Dynamic)
    {
        if (mapType == GpuMap::WriteDiscard)
            return GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
        if (mapType == GpuMap::WriteNoOverwrite)
            return GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
        return 0;
    }
    // Staging maps need the matching CPU access flag, so ReadWrite needs both; WriteDiscard or
    // WriteNoOverwrite on staging, and any other usage, end with 0, no access bits.
    if (desc.Usage == GpuUsage::Staging)
    {
        if (mapType == GpuMap::Read && canRead)
            return GL_MAP_READ_BIT;
        if (mapType == GpuMap::Write && canWrite)
            return GL_MAP_WRITE_BIT;
        if (mapType == GpuMap::ReadWrite && canRead && canWrite)
            return GL_MAP_READ_BIT | GL_MAP_WRITE_BIT;
    }
    return 0;
}

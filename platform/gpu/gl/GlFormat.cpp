/*
 * Translates the back end's GpuFormat values into the GL values a texture or a vertex attribute
 * needs. GlTextureFormat picks the sized internal format and the format and type used for uploads;
 * GlVertexAttributeFormat gives component count, component type, normalisation, integer-ness and
 * byte size. Both are plain lookups with no GL calls, and both return a default-constructed value
 * (InternalFormat 0 or Size 0) for any format they do not list, which callers can test for.
 */
#include "platform/gpu/gl/GlFormat.h"

#include "platform/gpu/GpuTypes.h"

using F = GpuFormat;

GlFormat GlTextureFormat(GpuFormat format, std::uint32_t bindFlags)
{
    // The bind flags matter only for R32_TYPELESS and R16_TYPELESS, which can hold colour or
    // depth; R24G8_TYPELESS and R32G8X24_TYPELESS always become depth-stencil storage whatever the
    // flags.
    const bool depth = (bindFlags & GPU_BIND_DEPTH_STENCIL) != 0;
    switch (format)
    {
    // Typeless cases fall through to the variant listed after them: R32G32B32A32_TYPELESS is
    // stored as GL_RGBA32F, exactly like R32G32B32A32_FLOAT.
    case F::R32G32B32A32_TYPELESS:
    case F::R32G32B32A32_FLOAT: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case F::R32G32B32A32_UINT: return {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT};
    case F::R32G32B32A32_SINT: return {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT};
    case F::R32G32B32_TYPELESS:
    case F::R32G32B32_FLOAT: return {GL_RGB32F, GL_RGB, GL_FLOAT};
    case F::R32G32B32_UINT: return {GL_RGB32UI, GL_RGB_INTEGER, GL_UNSIGNED_INT};
    case F::R32G32B32_SINT: return {GL_RGB32I, GL_RGB_INTEGER, GL_INT};
    case F::R16G16B16A16_TYPELESS:
    case F::R16G16B16A16_FLOAT: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case F::R16G16B16A16_UNORM: return {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT};
    case F::R16G16B16A16_UINT: return {GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT};
    case F::R16G16B16A16_SNORM: return {GL_RGBA16_SNORM, GL_RGBA, GL_SHORT};
    case F::R16G16B16A16_SINT: return {GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT};
    case F::R32G32_TYPELESS:
    case F::R32G32_FLOAT: return {GL_RG32F, GL_RG, GL_FLOAT};
    case F::R32G32_UINT: return {GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT};
    case F::R32G32_SINT: return {GL_RG32I, GL_RG_INTEGER, GL_INT};
    case F::R32G8X24_TYPELESS:
    case F::D32_FLOAT_S8X24_UINT: return {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV};
    case F::R10G10B10A2_TYPELESS:
    case F::R10G10B10A2_UNORM: return {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
    case F::R10G10B10A2_UINT: return {GL_RGB10_A2UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV};
    case F::R11G11B10_FLOAT: return {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV};
    case F::R8G8B8A8_TYPELESS:
    case F::R8G8B8A8_UNORM: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case F::R8G8B8A8_UNORM_SRGB: return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case F::R8G8B8A8_UINT: return {GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE};
    case F::R8G8B8A8_SNORM: return {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE};
    case F::R8G8B8A8_SINT: return {GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE};
    case F::R16G16_TYPELESS:
    case F::R16G16_FLOAT: return {GL_RG16F, GL_RG, GL_HALF_FLOAT};
    case F::R16G16_UNORM: return {GL_RG16, GL_RG, GL_UNSIGNED_SHORT};
    case F::R16G16_UINT: return {GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT};
    case F::R16G16_SNORM: return {GL_RG16_SNORM, GL_RG, GL_SHORT};
    case F::R16G16_SINT: return {GL_RG16I, GL_RG_INTEGER, GL_SHORT};
    case F::R32_TYPELESS:
        // Example: an R32_TYPELESS texture created with GPU_BIND_DEPTH_STENCIL gets
        // GL_DEPTH_COMPONENT32F; the same format without that flag becomes an ordinary
        // single-channel float texture, GL_R32F.
        return depth ? GlFormat{GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT}
                     : GlFormat{GL_R32F, GL_RED, GL_FLOAT};
    case F::D32_FLOAT: return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT};
    case F::R32_FLOAT: return {GL_R32F, GL_RED, GL_FLOAT};
    case F::R32_UINT: return {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT};
    case F::R32_SINT: return {GL_R32I, GL_RED_INTEGER, GL_INT};
    case F::R24G8_TYPELESS:
    case F::D24_UNORM_S8_UINT: return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    case F::R8G8_TYPELESS:
    case F::R8G8_UNORM: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
    case F::R8G8_UINT: return {GL_RG8UI, GL_RG_INTEGER, GL_UNSIGNED_BYTE};
    case F::R8G8_SNORM: return {GL_RG8_SNORM, GL_RG, GL_BYTE};
    case F::R8G8_SINT: return {GL_RG8I, GL_RG_INTEGER, GL_BYTE};
    case F::R16_TYPELESS:
        return depth ? GlFormat{GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT}
                     : GlFormat{GL_R16, GL_RED, GL_UNSIGNED_SHORT};
    case F::D16_UNORM: return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
    case F::R16_FLOAT: return {GL_R16F, GL_RED, GL_HALF_FLOAT};
    case F::R16_UNORM: return {GL_R16, GL_RED, GL_UNSIGNED_SHORT};
    case F::R16_UINT: return {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT};
    case F::R16_SNORM: return {GL_R16_SNORM, GL_RED, GL_SHORT};
    case F::R16_SINT: return {GL_R16I, GL_RED_INTEGER, GL_SHORT};
    case F::R8_TYPELESS:
    case F::R8_UNORM: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case F::R8_UINT: return {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE};
    case F::R8_SNORM: return {GL_R8_SNORM, GL_RED, GL_BYTE};
    case F::R8_SINT: return {GL_R8I, GL_RED_INTEGER, GL_BYTE};
    // Alpha-only data goes into the red channel of an R8 texture; no swizzle is set here, so the
    // value reads back as red unless something else remaps it.
    case F::A8_UNORM: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case F::R9G9B9E5_SHAREDEXP: return {GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV};
    case F::B8G8R8A8_TYPELESS:
    case F::B8G8R8A8_UNORM:
    // The X variants share the A variants' entry: the unused byte lands in the alpha channel of
    // GL_RGBA8 storage, and the GL_BGRA upload format makes GL swap red and blue while uploading.
    case F::B8G8R8X8_UNORM:
    case F::B8G8R8X8_TYPELESS: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case F::B8G8R8A8_UNORM_SRGB:
    case F::B8G8R8X8_UNORM_SRGB: return {GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE};
    // GL's 5_6_5 packing puts its first component, red, in the top five bits, which is where
    // B5G6R5 keeps red, so plain GL_RGB matches the bit layout.
    case F::B5G6R5_UNORM: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    // The _REV packed types put the first component in the lowest bits, so with GL_BGRA blue sits
    // in bits 0–4 (or 0–3) and alpha at the top, as in these layouts.
    case F::B5G5R5A1_UNORM: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case F::B4G4R4A4_UNORM: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case F::BC1_TYPELESS:
    // Block-compressed formats set Compressed and leave the upload format and type at 0, because
    // their data goes up as whole blocks rather than texels.
    case F::BC1_UNORM: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
    case F::BC1_UNORM_SRGB: return {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 0, 0, true};
    case F::BC2_TYPELESS:
    case F::BC2_UNORM: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
    case F::BC2_UNORM_SRGB: return {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0, 0, true};
    case F::BC3_TYPELESS:
    case F::BC3_UNORM: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
    case F::BC3_UNORM_SRGB: return {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, 0, true};
    case F::BC4_TYPELESS:
    case F::BC4_UNORM: return {GL_COMPRESSED_RED_RGTC1, 0, 0, true};
    case F::BC4_SNORM: return {GL_COMPRESSED_SIGNED_RED_RGTC1, 0, 0, true};
    case F::BC5_TYPELESS:
    case F::BC5_UNORM: return {GL_COMPRESSED_RG_RGTC2, 0, 0, true};
    case F::BC5_SNORM: return {GL_COMPRESSED_SIGNED_RG_RGTC2, 0, 0, true};
    case F::BC6H_TYPELESS:
    case F::BC6H_UF16: return {GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT, 0, 0, true};
    case F::BC6H_SF16: return {GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT, 0, 0, true};
    case F::BC7_TYPELESS:
    case F::BC7_UNORM: return {GL_COMPRESSED_RGBA_BPTC_UNORM, 0, 0, true};
    case F::BC7_UNORM_SRGB: return {GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM, 0, 0, true};
    // Any unlisted format gives an all-zero GlFormat, whose InternalFormat 0 marks it as not
    // storable.
    default: return {};
    }
}

// Normalized maps UNORM data to [0,1] and SNORM to [-1,1]; Integer keeps UINT and SINT values as
// integers instead of converting them to float. Bytes is components times component size:
// R16G16B16A16_FLOAT is 4 × 2 = 8, R32G32B32_FLOAT is 3 × 4 = 12.
GlVertexFormat GlVertexAttributeFormat(GpuFormat format)
{
    switch (format)
    {
    case F::R32G32B32A32_FLOAT: return {4, GL_FLOAT, GL_FALSE, false, 16};
    case F::R32G32B32_FLOAT: return {3, GL_FLOAT, GL_FALSE, false, 12};
    case F::R32G32_FLOAT: return {2, GL_FLOAT, GL_FALSE, false, 8};
    case F::R32_FLOAT: return {1, GL_FLOAT, GL_FALSE, false, 4};
    case F::R32G32B32A32_UINT: return {4, GL_UNSIGNED_INT, GL_FALSE, true, 16};
    case F::R32G32B32_UINT: return {3, GL_UNSIGNED_INT, GL_FALSE, true, 12};
    case F::R32G32_UINT: return {2, GL_UNSIGNED_INT, GL_FALSE, true, 8};
    case F::R32_UINT: return {1, GL_UNSIGNED_INT, GL_FALSE, true, 4};
    case F::R32G32B32A32_SINT: return {4, GL_INT, GL_FALSE, true, 16};
    case F::R32G32B32_SINT: return {3, GL_INT, GL_FALSE, true, 12};
    case F::R32G32_SINT: return {2, GL_INT, GL_FALSE, true, 8};
    case F::R32_SINT: return {1, GL_INT, GL_FALSE, true, 4};
    case F::R16G16B16A16_FLOAT: return {4, GL_HALF_FLOAT, GL_FALSE, false, 8};
    case F::R16G16_FLOAT: return {2, GL_HALF_FLOAT, GL_FALSE, false, 4};
    case F::R16G16B16A16_UNORM: return {4, GL_UNSIGNED_SHORT, GL_TRUE, false, 8};
    case F::R16G16B16A16_SNORM: return {4, GL_SHORT, GL_TRUE, false, 8};
    case F::R16G16B16A16_UINT: return {4, GL_UNSIGNED_SHORT, GL_FALSE, true, 8};
    case F::R16G16B16A16_SINT: return {4, GL_SHORT, GL_FALSE, true, 8};
    case F::R16G16_UNORM: return {2, GL_UNSIGNED_SHORT, GL_TRUE, false, 4};
    case F::R16G16_SNORM: return {2, GL_SHORT, GL_TRUE, false, 4};
    case F::R16G16_UINT: return {2, GL_UNSIGNED_SHORT, GL_FALSE, true, 4};
    case F::R16G16_SINT: return {2, GL_SHORT, GL_FALSE, true, 4};
    case F::R8G8B8A8_UNORM: return {4, GL_UNSIGNED_BYTE, GL_TRUE, false, 4};
    case F::R8G8B8A8_SNORM: return {4, GL_BYTE, GL_TRUE, false, 4};
    case F::R8G8B8A8_UINT: return {4, GL_UNSIGNED_BYTE, GL_FALSE, true, 4};
    case F::R8G8B8A8_SINT: return {4, GL_BYTE, GL_FALSE, true, 4};
    // GL accepts GL_BGRA as the size: four normalised unsigned bytes read in B, G, R, A order and
    // presented to the shader as R, G, B, A. GL allows it only with GL_UNSIGNED_BYTE and
    // normalisation, which this entry has.
    case F::B8G8R8A8_UNORM: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, false, 4};
    case F::R10G10B10A2_UNORM: return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_TRUE, false, 4};
    // Typeless, sRGB, compressed and every other unlisted format give Size 0, marking them as not
    // a vertex format.
    default: return {};
    }
}

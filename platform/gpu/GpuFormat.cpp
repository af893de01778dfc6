/*
 * Answers size and kind questions about texture and vertex formats from fixed switch tables.
 * GpuGetFormatSize is the base: GpuIsBlockCompressed, GpuRowPitch, GpuRowCount and
 * GpuCanStoreTexture all take its byte count or block flag, so adding a format there changes what
 * all of them accept. The depth, typeless, depth-storage and vertex tables are separate lists, to
 * be kept in step by hand when a format is added. A format missing from a table gives that table's
 * zero or false.
 */
#include "platform/gpu/GpuFormat.h"

#include "platform/gpu/GpuTypes.h"

using F = GpuFormat;

// Returns bytes per element and whether the format is block-compressed. For compressed formats the
// bytes cover one 4x4 block, not one pixel: BC1 gives 8 bytes for 16 pixels. Unknown formats give
// {0, false}, which GpuCanStoreTexture reads as unstorable.
GpuFormatSize GpuGetFormatSize(GpuFormat format)
{
    switch (format)
    {
    case F::R32G32B32A32_TYPELESS:
    case F::R32G32B32A32_FLOAT:
    case F::R32G32B32A32_UINT:
    case F::R32G32B32A32_SINT: return {16, false};
    case F::R32G32B32_TYPELESS:
    case F::R32G32B32_FLOAT:
    case F::R32G32B32_UINT:
    case F::R32G32B32_SINT: return {12, false};
    case F::R16G16B16A16_TYPELESS:
    case F::R16G16B16A16_FLOAT:
    case F::R16G16B16A16_UNORM:
    case F::R16G16B16A16_UINT:
    case F::R16G16B16A16_SNORM:
    case F::R16G16B16A16_SINT:
    case F::R32G32_TYPELESS:
    case F::R32G32_FLOAT:
    case F::R32G32_UINT:
    case F::R32G32_SINT:
    case F::R32G8X24_TYPELESS:
    case F::D32_FLOAT_S8X24_UINT:
    case F::R32_FLOAT_X8X24_TYPELESS:
    // The depth-stencil and view formats of the R32G8X24 family count as 8 bytes, like the other
    // 64-bit formats.
    case F::X32_TYPELESS_G8X24_UINT: return {8, false};
    case F::R10G10B10A2_TYPELESS:
    case F::R10G10B10A2_UNORM:
    case F::R10G10B10A2_UINT:
    case F::R11G11B10_FLOAT:
    case F::R8G8B8A8_TYPELESS:
    case F::R8G8B8A8_UNORM:
    case F::R8G8B8A8_UNORM_SRGB:
    case F::R8G8B8A8_UINT:
    case F::R8G8B8A8_SNORM:
    case F::R8G8B8A8_SINT:
    case F::R16G16_TYPELESS:
    case F::R16G16_FLOAT:
    case F::R16G16_UNORM:
    case F::R16G16_UINT:
    case F::R16G16_SNORM:
    case F::R16G16_SINT:
    case F::R32_TYPELESS:
    case F::D32_FLOAT:
    case F::R32_FLOAT:
    case F::R32_UINT:
    case F::R32_SINT:
    case F::R24G8_TYPELESS:
    case F::D24_UNORM_S8_UINT:
    case F::R24_UNORM_X8_TYPELESS:
    case F::X24_TYPELESS_G8_UINT:
    case F::B8G8R8A8_UNORM:
    case F::B8G8R8X8_UNORM:
    case F::B8G8R8A8_TYPELESS:
    case F::B8G8R8A8_UNORM_SRGB:
    case F::B8G8R8X8_TYPELESS:
    case F::B8G8R8X8_UNORM_SRGB:
    case F::R9G9B9E5_SHAREDEXP: return {4, false};
    case F::R8G8_TYPELESS:
    case F::R8G8_UNORM:
    case F::R8G8_UINT:
    case F::R8G8_SNORM:
    case F::R8G8_SINT:
    case F::R16_TYPELESS:
    case F::R16_FLOAT:
    case F::D16_UNORM:
    case F::R16_UNORM:
    case F::R16_UINT:
    case F::R16_SNORM:
    case F::R16_SINT:
    case F::B5G6R5_UNORM:
    case F::B5G5R5A1_UNORM:
    case F::B4G4R4A4_UNORM: return {2, false};
    case F::R8_TYPELESS:
    case F::R8_UNORM:
    case F::R8_UINT:
    case F::R8_SNORM:
    case F::R8_SINT:
    case F::A8_UNORM: return {1, false};
    case F::BC1_TYPELESS:
    case F::BC1_UNORM:
    case F::BC1_UNORM_SRGB:
    case F::BC4_TYPELESS:
    case F::BC4_UNORM:
    case F::BC4_SNORM: return {8, true};
    case F::BC2_TYPELESS:
    case F::BC2_UNORM:
    case F::BC2_UNORM_SRGB:
    case F::BC3_TYPELESS:
    case F::BC3_UNORM:
    case F::BC3_UNORM_SRGB:
    case F::BC5_TYPELESS:
    case F::BC5_UNORM:
    case F::BC5_SNORM:
    case F::BC6H_TYPELESS:
    case F::BC6H_UF16:
    case F::BC6H_SF16:
    case F::BC7_TYPELESS:
    case F::BC7_UNORM:
    case F::BC7_UNORM_SRGB: return {16, true};
    // UNKNOWN and any other unlisted format have no size here.
    default: return {0, false};
    }
}

bool GpuIsBlockCompressed(GpuFormat format) { return GpuGetFormatSize(format).BlockCompressed; }

// Lists only the depth-typed formats. The typeless formats that also hold depth are not counted;
// GpuIsDepthStorage covers those.
bool GpuIsDepthFormat(GpuFormat format)
{
    return format == F::D32_FLOAT || format == F::D24_UNORM_S8_UINT || format == F::D16_UNORM ||
           format == F::D32_FLOAT_S8X24_UINT;
}

// Gives the bytes in one row at the given width. For compressed formats a row is a row of blocks,
// with the width rounded up to whole blocks. BC1 at width 10 gives (10+3)/4 = 3 blocks × 8 = 24
// bytes, while R8G8B8A8 at width 10 gives 40.
std::uint32_t GpuRowPitch(GpuFormat format, std::uint32_t width)
{
    const GpuFormatSize size = GpuGetFormatSize(format);
    if (size.BlockCompressed)
        return ((width + 3) / 4) * size.BytesPerElement;
    return width * size.BytesPerElement;
}

// Compressed formats count rows of blocks, so height 10 gives 3. All other formats, unknown ones
// included, give the height unchanged.
std::uint32_t GpuRowCount(GpuFormat format, std::uint32_t height)
{
    return GpuIsBlockCompressed(format) ? (height + 3) / 4 : height;
}

// True only for the TYPELESS member of each family. View formats that merely contain TYPELESS in
// their names, such as R24_UNORM_X8_TYPELESS, are not counted.
bool GpuIsTypeless(GpuFormat format)
{
    switch (format)
    {
    case F::R32G32B32A32_TYPELESS:
    case F::R32G32B32_TYPELESS:
    case F::R16G16B16A16_TYPELESS:
    case F::R32G32_TYPELESS:
    case F::R32G8X24_TYPELESS:
    case F::R10G10B10A2_TYPELESS:
    case F::R8G8B8A8_TYPELESS:
    case F::R16G16_TYPELESS:
    case F::R32_TYPELESS:
    case F::R24G8_TYPELESS:
    case F::R8G8_TYPELESS:
    case F::R16_TYPELESS:
    case F::R8_TYPELESS:
    case F::BC1_TYPELESS:
    case F::BC2_TYPELESS:
    case F::BC3_TYPELESS:
    case F::BC4_TYPELESS:
    case F::BC5_TYPELESS:
    case F::B8G8R8A8_TYPELESS:
    case F::B8G8R8X8_TYPELESS:
    case F::BC6H_TYPELESS:
    case F::BC7_TYPELESS: return true;
    default: return false;
    }
}

// These four formats still have a size in GpuGetFormatSize, so they must be refused here before
// the default case reaches the size check.
bool GpuCanStoreTexture(GpuFormat format)
{
    switch (format)
    {
    // Only views of depth storage read these.
    case F::R32_FLOAT_X8X24_TYPELESS:
    case F::X32_TYPELESS_G8X24_UINT:
    case F::R24_UNORM_X8_TYPELESS:
    case F::X24_TYPELESS_G8_UINT: return false;
    default: return GpuGetFormatSize(format).BytesPerElement != 0;
    }
}

// Depth-typed formats and the typeless families that carry stencil always store depth.
// R32_TYPELESS and R16_TYPELESS store depth only when bound as depth-stencil, because the same
// format can back a colour texture. R32_TYPELESS with only a shader-resource bind gives false.
bool GpuIsDepthStorage(GpuFormat format, std::uint32_t bindFlags)
{
    switch (format)
    {
    case F::R32_TYPELESS:
    case F::R16_TYPELESS: return (bindFlags & GPU_BIND_DEPTH_STENCIL) != 0;
    case F::D32_FLOAT:
    case F::D16_UNORM:
    case F::R24G8_TYPELESS:
    case F::D24_UNORM_S8_UINT:
    case F::R32G8X24_TYPELESS:
    case F::D32_FLOAT_S8X24_UINT: return true;
    default: return false;
    }
}

// Gives the bytes one attribute of this format takes in a vertex buffer; 0 means the format cannot
// feed a vertex input. Unlike GpuGetFormatSize, it leaves out typeless, sRGB, depth, compressed
// and the smaller formats such as R8G8 or R16.
std::uint32_t GpuVertexFormatBytes(GpuFormat format)
{
    switch (format)
    {
    case F::R32G32B32A32_FLOAT:
    case F::R32G32B32A32_UINT:
    case F::R32G32B32A32_SINT: return 16;
    case F::R32G32B32_FLOAT:
    case F::R32G32B32_UINT:
    case F::R32G32B32_SINT: return 12;
    case F::R32G32_FLOAT:
    case F::R32G32_UINT:
    case F::R32G32_SINT:
    case F::R16G16B16A16_FLOAT:
    case F::R16G16B16A16_UNORM:
    case F::R16G16B16A16_SNORM:
    case F::R16G16B16A16_UINT:
    case F::R16G16B16A16_SINT: return 8;
    case F::R32_FLOAT:
    case F::R32_UINT:
    case F::R32_SINT:
    case F::R16G16_FLOAT:
    case F::R16G16_UNORM:
    case F::R16G16_SNORM:
    case F::R16G16_UINT:
    case F::R16G16_SINT:
    case F::R8G8B8A8_UNORM:
    case F::R8G8B8A8_SNORM:
    case F::R8G8B8A8_UINT:
    case F::R8G8B8A8_SINT:
    case F::B8G8R8A8_UNORM:
    case F::R10G10B10A2_UNORM: return 4;
    default: return 0;
    }
}

// Only the UINT and SINT formats of the vertex table are listed. UNORM and SNORM formats are left
// out, so they are not fed as integers.
bool GpuIsIntegerVertexFormat(GpuFormat format)
{
    switch (format)
    {
    case F::R32G32B32A32_UINT:
    case F::R32G32B32_UINT:
    case F::R32G32_UINT:
    case F::R32_UINT:
    case F::R32G32B32A32_SINT:
    case F::R32G32B32_SINT:
    case F::R32G32_SINT:
    case F::R32_SINT:
    case F::R16G16B16A16_UINT:
    case F::R16G16B16A16_SINT:
    case F::R16G16_UINT:
    case F::R16G16_SINT:
    case F::R8G8B8A8_UINT:
    case F::R8G8B8A8_SINT: return true;
    default: return false;
    }
}

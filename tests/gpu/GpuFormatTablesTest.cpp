// What the front end lets through about formats is what the GL back end
// can store and feed: the two tables must agree for every format value.
#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/gl/GlFormat.h"

#include <gtest/gtest.h>

namespace
{
bool IsDepthInternalFormat(GLenum internalFormat)
{
    return internalFormat == GL_DEPTH_COMPONENT32F || internalFormat == GL_DEPTH_COMPONENT16 ||
           internalFormat == GL_DEPTH24_STENCIL8 || internalFormat == GL_DEPTH32F_STENCIL8;
}

TEST(GpuFormatTables, TheFrontEndAndTheGlBackEndAgree)
{
    for (std::uint32_t value = 0; value < 256; ++value)
    {
        const auto format = static_cast<GpuFormat>(value);
        const GlFormat texture = GlTextureFormat(format, 0);
        EXPECT_EQ(GpuCanStoreTexture(format), texture.InternalFormat != 0) << value;
        if (texture.InternalFormat != 0)
        {
            EXPECT_EQ(GpuIsBlockCompressed(format), texture.Compressed) << value;
            for (std::uint32_t bind : {0u, GPU_BIND_DEPTH_STENCIL})
                EXPECT_EQ(GpuIsDepthStorage(format, bind),
                          IsDepthInternalFormat(GlTextureFormat(format, bind).InternalFormat))
                    << value;
        }
        const GlVertexFormat vertex = GlVertexAttributeFormat(format);
        EXPECT_EQ(GpuVertexFormatBytes(format), vertex.Size == 0 ? 0u : vertex.Bytes) << value;
        EXPECT_EQ(GpuIsIntegerVertexFormat(format), vertex.Integer) << value;
    }
}
}

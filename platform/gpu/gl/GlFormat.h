#pragma once
// The GL formats behind the GpuFormat values.
#include "platform/gpu/GpuFormat.h"

#include <epoxy/gl.h>

struct GlFormat
{
    GLenum InternalFormat = 0; // 0: not storable
    GLenum Format = 0;         // upload format (uncompressed)
    GLenum Type = 0;           // upload type (uncompressed)
    bool Compressed = false;
};

// Storage format of a texture with these bind flags (typeless depth formats
// become depth storage when bound as depth-stencil).
GlFormat GlTextureFormat(GpuFormat format, std::uint32_t bindFlags);

// Vertex attribute format: component count, GL type, normalised, integer.
struct GlVertexFormat
{
    GLint Size = 0; // 0: not a vertex format
    GLenum Type = 0;
    GLboolean Normalized = GL_FALSE;
    bool Integer = false;
    std::uint32_t Bytes = 0;
};
GlVertexFormat GlVertexAttributeFormat(GpuFormat format);

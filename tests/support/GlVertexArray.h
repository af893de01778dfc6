#pragma once
// The vertex array of the tests and benchmarks that draw with GL directly:
// position (3 floats), normal (3) and uv (2), 32 bytes a vertex, at the
// locations the effect programs give those semantics. The GL context must
// be current.
#include "platform/gpu/VertexInputLocations.h"

#include <epoxy/gl.h>

inline GLuint PosNormTexVertexArray(GLuint vertexBuffer)
{
    GLuint vao = 0;
    glCreateVertexArrays(1, &vao);
    const struct
    {
        const char* Semantic;
        int Components;
        unsigned Offset;
    } inputs[] = {{"POSITION", 3, 0}, {"NORMAL", 3, 12}, {"TEXCOORD", 2, 24}};
    for (const auto& in : inputs)
    {
        const auto location = static_cast<GLuint>(GpuVertexInputLocation(in.Semantic, 0));
        glEnableVertexArrayAttrib(vao, location);
        glVertexArrayAttribFormat(vao, location, in.Components, GL_FLOAT, GL_FALSE, in.Offset);
        glVertexArrayAttribBinding(vao, location, 0);
    }
    glVertexArrayVertexBuffer(vao, 0, vertexBuffer, 0, 32);
    return vao;
}

#pragma once
// What the benchmarks that compare the engine against raw GL share: the
// shading of PosNormTex3D.fx written for GL directly (lit from one fixed
// direction), and the matrices of their draws.
#include "platform/math/XMath.h"
#include "tests/support/GlslProgram.h"

#include <cstdio>
#include <string>
#include <vector>

inline GLuint RawProgram()
{
    const char* vs = R"(#version 450
layout(location = 0) in vec3 pos; layout(location = 1) in vec3 normal; layout(location = 3) in vec2 uv;
uniform mat4 uWorld; uniform mat4 uWorldViewProj;
out vec3 vNormal; out vec2 vUv;
void main() { gl_Position = uWorldViewProj * vec4(pos, 1); vNormal = normalize(mat3(uWorld) * normal); vUv = uv; })";
    const char* fs = R"(#version 450
in vec3 vNormal; in vec2 vUv; out vec4 color;
uniform vec3 uLight; layout(binding = 0) uniform sampler2D uTex;
void main() { vec4 d = texture(uTex, vUv); float s = clamp(dot(normalize(vNormal), -uLight) * 0.5 + 0.5, 0, 1);
              color = vec4(d.rgb * s, d.a); })";
    std::string log;
    const GLuint program = LinkGlslProgram({{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}, log);
    if (!log.empty())
        std::printf("raw program: %s", log.c_str());
    glProgramUniform3f(program, glGetUniformLocation(program, "uLight"), -0.577f, -0.577f, 0.577f);
    return program;
}

inline XMFLOAT4X4 Store(const XMMATRIX& m)
{
    XMFLOAT4X4 f;
    XMStoreFloat4x4(&f, m);
    return f;
}

// The world and world-view-projection matrices of n draws: a grid of 32 x 32
// places in the view of a camera 3 units in front of it.
inline void GridMatrices(int n, std::vector<XMFLOAT4X4>& worlds, std::vector<XMFLOAT4X4>& worldViewProjections)
{
    const XMMATRIX viewProjection =
        XMMatrixLookAtLH(XMVectorSet(0, 0, -3, 1), XMVectorSet(0, 0, 0, 1), XMVectorSet(0, 1, 0, 0)) *
        XMMatrixPerspectiveFovLH(0.9f, 1.0f, 0.1f, 10.0f);
    worlds.resize(static_cast<std::size_t>(n));
    worldViewProjections.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const XMMATRIX w = XMMatrixTranslation(-1.0f + 2.0f * static_cast<float>(i % 32) / 32.0f,
                                               -1.0f + 2.0f * static_cast<float>(i / 32 % 32) / 32.0f, 0.0f);
        worlds[static_cast<std::size_t>(i)] = Store(w);
        worldViewProjections[static_cast<std::size_t>(i)] = Store(w * viewProjection);
    }
}

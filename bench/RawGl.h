#pragma once
// What the benchmarks that compare the engine against raw GL share: the
// shading of PosNormTex3D.fx written for GL directly.
#include "platform/math/XMath.h"
#include "tests/support/GlslProgram.h"

#include <cstdio>
#include <string>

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
    return program;
}

inline XMFLOAT4X4 Store(const XMMATRIX& m)
{
    XMFLOAT4X4 f;
    XMStoreFloat4x4(&f, m);
    return f;
}

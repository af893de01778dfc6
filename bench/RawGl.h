#pragma once
// What the benchmarks that compare the engine against raw GL share: the
// shading of PosNormTex3D.fx written for GL directly.
#include "platform/math/XMath.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <utility>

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
    GLuint program = glCreateProgram();
    for (auto [type, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}})
    {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::printf("raw program: %s\n", log);
    }
    return program;
}

inline XMFLOAT4X4 Store(const XMMATRIX& m)
{
    XMFLOAT4X4 f;
    XMStoreFloat4x4(&f, m);
    return f;
}

#pragma once
// Compiling and linking GLSL for the tests and benchmarks that draw with GL
// directly. The GL context must be current.
#include <epoxy/gl.h>

#include <initializer_list>
#include <string>

struct GlslStage
{
    GLenum Type;
    const char* Source;
};

// A linked program of the stages (a stage without source is left out); log
// gets the compile and link messages of
// whatever failed (empty when it linked).
inline GLuint LinkGlslProgram(std::initializer_list<GlslStage> stages, std::string& log)
{
    log.clear();
    const auto append = [&log](const char* what, const char* text) { log += std::string(what) + ": " + text + "\n"; };
    GLuint program = glCreateProgram();
    for (const GlslStage& stage : stages)
    {
        if (!stage.Source)
            continue;
        GLuint shader = glCreateShader(stage.Type);
        glShaderSource(shader, 1, &stage.Source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok)
        {
            char text[2048] = {};
            glGetShaderInfoLog(shader, sizeof text, nullptr, text);
            append("compile", text);
        }
        glAttachShader(program, shader);
        // Flagged only: it goes with the program.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        append("link", text);
    }
    return program;
}

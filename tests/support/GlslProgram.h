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

// Appends what the driver logged for a shader or program that failed.
template <typename GetInfoLog>
void AppendGlslLog(std::string& log, const char* what, GLuint object, GetInfoLog getInfoLog)
{
    char text[2048] = {};
    getInfoLog(object, sizeof text, nullptr, text);
    log += std::string(what) + ": " + text + "\n";
}

// A linked program of the stages (a stage without source is left out); log
// gets the compile and link messages of whatever failed (empty when it
// linked).
inline GLuint LinkGlslProgram(std::initializer_list<GlslStage> stages, std::string& log)
{
    log.clear();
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
            AppendGlslLog(log, "compile", shader, glGetShaderInfoLog);
        glAttachShader(program, shader);
        // Flagged only: it goes with the program.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
        AppendGlslLog(log, "link", program, glGetProgramInfoLog);
    return program;
}

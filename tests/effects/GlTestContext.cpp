#include "tests/effects/GlTestContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

GlTestContext::GlTestContext(int width, int height) : m_Width(width), m_Height(height)
{
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return;
    m_Display = display;
    eglBindAPI(EGL_OPENGL_API);
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                          contextAttribs);
    if (context == EGL_NO_CONTEXT)
        return;
    m_Context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return;
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(GL_CW);
    glCreateTextures(GL_TEXTURE_2D, 1, &m_Color);
    glTextureStorage2D(m_Color, 1, GL_RGBA8, width, height);
    glCreateTextures(GL_TEXTURE_2D, 1, &m_Depth);
    glTextureStorage2D(m_Depth, 1, GL_DEPTH_COMPONENT32F, width, height);
    glCreateFramebuffers(1, &m_Fbo);
    glNamedFramebufferTexture(m_Fbo, GL_COLOR_ATTACHMENT0, m_Color, 0);
    glNamedFramebufferTexture(m_Fbo, GL_DEPTH_ATTACHMENT, m_Depth, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glViewport(0, 0, width, height);
    glCreateVertexArrays(1, &m_Vao);
    glBindVertexArray(m_Vao);
    m_Valid = glCheckNamedFramebufferStatus(m_Fbo, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

GlTestContext::~GlTestContext()
{
    if (m_Valid)
    {
        glDeleteVertexArrays(1, &m_Vao);
        glDeleteFramebuffers(1, &m_Fbo);
        glDeleteTextures(1, &m_Color);
        glDeleteTextures(1, &m_Depth);
    }
    if (m_Display)
    {
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_Context)
            eglDestroyContext(m_Display, m_Context);
        eglTerminate(m_Display);
    }
}

void GlTestContext::Reset()
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glBindVertexArray(m_Vao);
    glViewport(0, 0, m_Width, m_Height);
}

void GlTestContext::Clear(float r, float g, float b, float a, float depth)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    const float color[4] = {r, g, b, a};
    glClearNamedFramebufferfv(m_Fbo, GL_COLOR, 0, color);
    glClearNamedFramebufferfv(m_Fbo, GL_DEPTH, 0, &depth);
}

std::vector<std::uint8_t> GlTestContext::ReadColor() const
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_Width) * m_Height * 4);
    glFinish();
    glGetTextureImage(m_Color, 0, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(pixels.size()), pixels.data());
    return pixels;
}

std::vector<float> GlTestContext::ReadDepth() const
{
    std::vector<float> depth(static_cast<std::size_t>(m_Width) * m_Height);
    glFinish();
    glGetTextureImage(m_Depth, 0, GL_DEPTH_COMPONENT, GL_FLOAT, static_cast<GLsizei>(depth.size() * 4), depth.data());
    return depth;
}

std::uint32_t GlTestContext::Pixel(int x, int y) const
{
    std::uint8_t p[4] = {};
    glFinish();
    glGetTextureSubImage(m_Color, 0, x, y, 0, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4, p);
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

GlTestContext& TestGl()
{
    static GlTestContext context(64, 64);
    return context;
}

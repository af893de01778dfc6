/*
 * Creates a headless GL context and an offscreen target: an RGBA8 colour texture and a 32-bit
 * float depth texture on one framebuffer, plus an empty vertex array for draws that take positions
 * from the vertex id. TestGl hands every test the same 64x64 instance, built on first use. Reset
 * and Clear rebind the framebuffer because applied effects may change bindings. Every readback
 * calls glFinish first.
 */
#include "tests/effects/GlTestContext.h"

#include "tests/support/HeadlessGl.h"

#include <epoxy/gl.h>

// If no context can be made the constructor returns before creating any GL object, and m_Valid is
// set only on the path that creates them. The display and context are stored either way so the
// destructor can release them.
GlTestContext::GlTestContext(int width, int height) : m_Width(width), m_Height(height)
{
    HeadlessGl gl;
    const bool current = MakeHeadlessGl(gl);
    m_Display = gl.Display;
    m_Context = gl.Context;
    if (!current)
        return;
    // Upper-left origin and 0-to-1 depth follow Direct3D conventions: Pixel(x, y) counts rows from
    // the top and depth spans 0 to 1. Clockwise front faces match Direct3D's default winding.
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
    // Released whether or not setup succeeded.
    HeadlessGl gl{static_cast<EGLDisplay>(m_Display), static_cast<EGLContext>(m_Context)};
    ReleaseHeadlessGl(gl);
}

void GlTestContext::Reset()
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glBindVertexArray(m_Vao);
    glViewport(0, 0, m_Width, m_Height);
}

// Masks and scissor left by an earlier pass would limit the clear, so they are reset first.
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

// Packs red into the high byte: opaque red reads 0xFF0000FF.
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

#pragma once
#include <cstdint>
#include <vector>

// A GL 4.5 core context without a window (EGL surfaceless) and an RGBA8 +
// 32-bit float depth framebuffer, set up with the conventions the renderer
// uses: upper-left origin, depth 0..1, clockwise front faces.
class GlTestContext
{
public:
    GlTestContext(int width, int height);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool IsValid() const { return m_Valid; }
    // Binds the framebuffer, an empty vertex array and the full viewport.
    void Reset();
    void Clear(float r, float g, float b, float a, float depth = 1.0f);
    // RGBA8 pixel at (x, y), row 0 at the top.
    std::uint32_t Pixel(int x, int y) const;
    std::vector<std::uint8_t> ReadColor() const;
    std::vector<float> ReadDepth() const;
    unsigned DepthTexture() const { return m_Depth; }
    unsigned ColorTexture() const { return m_Color; }
    unsigned Framebuffer() const { return m_Fbo; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    bool m_Valid = false;
    int m_Width;
    int m_Height;
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    unsigned m_Fbo = 0, m_Color = 0, m_Depth = 0, m_Vao = 0;
};

// The context all effect tests share (64 x 64), made on first use.
GlTestContext& TestGl();

/*
 * Checks the GPU layer's OpenGL backend end to end. Each test compiles tiny GLSL programs, draws
 * into small render targets and reads pixels or depth values back. The GpuPipelineTest fixture
 * opens a test device and builds one two-float position layout in SetUp. Bind then clears a
 * target, binds it and sets viewport, layout, vertex buffer and topology, so each test only
 * supplies data, program, uniform and draw. GpuTextureTest adds Sample, which draws a full quad
 * and reads one pixel, and MakeTexture, which pairs a new texture with a whole-resource view.
 * GlBufferMapAccess is checked directly, and PutBits assembles compressed blocks by bit offset.
 */
#include "platform/gpu/GpuInternal.h"
#include "platform/gpu/gl/GlStateMaps.h"
#include "tests/support/GpuTestDevice.h"

#include <cstring>
#include <functional>
#include <vector>

// Draws with small GLSL programs made here and checks the pixels: indexed and
// strip topologies, dynamic buffers, blend, scissor, textures of every kind.
namespace
{
using Px = std::array<int, 4>;

// Passes the 2D position through with z fixed at 0.5, the depth that the depth tests below compare
// against and read back.
const char* kPositionVS = R"(#version 450
layout(location = 0) in vec2 inPosition;
void main() { gl_Position = vec4(inPosition, 0.5, 1.0); })";
// The colour uniform sits at location 0, which is why every test sets it with
// glProgramUniform4f(program, 0, ...).
const char* kUniformFS = R"(#version 450
layout(location = 0) uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; })";

// Full-target quad as a strip, clockwise front faces.
const float kQuadStrip[] = {-1, 1, 1, 1, -1, -1, 1, -1};

// Each test gets a fresh fixture, so the device and the shared layout never carry state from one
// test to the next.
class GpuPipelineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Streams the device's failure text so a missing GL context is reported instead of
        // crashing in later calls.
        ASSERT_TRUE(m_Gpu) << m_Gpu.Failure();
        // One two-float element at offset 0 of slot 0, matching the stride of 8 used in Bind and
        // the x, y pairs of every vertex array here.
        const GpuInputElementDesc element{
            "POSITION", 0, GpuFormat::R32G32_FLOAT, 0, 0, GpuInputClassification::PerVertexData, 0};
        // No signature is given, so nothing is matched against a shader;
        // InputLayoutMustFeedTheSignature covers the checked path.
        ASSERT_EQ(m_Gpu.pDevice->CreateInputLayout(&element, 1, nullptr, &m_pLayout), S_OK);
    }
    void TearDown() override { GpuSafeRelease(m_pLayout); }

    // Clears before binding, so every draw starts on opaque black. size must match the target; the
    // default 16 fits the 16x16 targets, and Sample passes 4 for its 4x4 one.
    void Bind(GpuTestTarget& target, GpuBuffer* pVertices, GpuPrimitiveTopology topology, std::uint32_t size = 16)
    {
        // Undrawn pixels therefore read {0,0,0,255}, the value tests expect outside the drawn
        // area.
        const float black[4] = {0, 0, 0, 1};
        m_Gpu.pContext->ClearRenderTargetView(target.pView, black);
        m_Gpu.pContext->OMSetRenderTargets(1, &target.pView, target.pDepthView);
        // The viewport covers the whole target: with size 16, NDC x 0 lands on pixel column 8, so
        // probes at x 3 and x 12 fall in the left and right halves.
        const GpuViewport viewport{0, 0, static_cast<float>(size), static_cast<float>(size), 0, 1};
        m_Gpu.pContext->RSSetViewports(1, &viewport);
        // Stride 8 is two floats per vertex.
        const std::uint32_t stride = 8, offset = 0;
        m_Gpu.pContext->IASetInputLayout(m_pLayout);
        m_Gpu.pContext->IASetVertexBuffers(0, 1, &pVertices, &stride, &offset);
        m_Gpu.pContext->IASetPrimitiveTopology(topology);
    }

    GpuTestDevice m_Gpu;
    GpuInputLayout* m_pLayout = nullptr;
};

TEST_F(GpuPipelineTest, IndexedDrawUsesStartIndexAndBaseVertex)
{
    GLuint program = GpuTestProgram(kPositionVS, kUniformFS);
    // Two quads' corners; the indices pick the right-hand one through the base vertex.
    const float vertices[] = {-1, 1, 0, 1, -1, -1, 0, -1, /* right */ 0, 1, 1, 1, 0, -1, 1, -1};
    // Index 9 names none of the eight vertices, so the leading three only stay harmless if the
    // start index of 3 skips them; the rest, 0,1,2,2,1,3, plus base vertex 4 become 4,5,6,6,5,7,
    // the right-hand quad.
    const std::uint16_t indices[] = {9, 9, 9, 0, 1, 2, 2, 1, 3};
    GpuBuffer* pVertices = m_Gpu.Buffer(vertices, sizeof vertices, GPU_BIND_VERTEX_BUFFER);
    GpuBuffer* pIndices = m_Gpu.Buffer(indices, sizeof indices, GPU_BIND_INDEX_BUFFER);
    GpuTestTarget target(m_Gpu.pDevice, 16, 16);
    Bind(target, pVertices, GpuPrimitiveTopology::TriangleList);
    m_Gpu.pContext->IASetIndexBuffer(pIndices, GpuFormat::R16_UINT, 0);
    glUseProgram(program);
    glProgramUniform4f(program, 0, 0, 1, 0, 1);
    // Six indices from index 3 with base vertex 4; a draw that ignored either argument would cover
    // the left half or read the bogus indices.
    m_Gpu.pContext->DrawIndexed(6, 3, 4);
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 12, 8), (Px{0, 255, 0, 255}));
    // The left half staying black shows the base vertex was applied rather than the raw indices 0
    // to 3.
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 3, 8), (Px{0, 0, 0, 255}));
    pIndices->Release();
    pVertices->Release();
    glDeleteProgram(program);
}

TEST_F(GpuPipelineTest, DynamicBufferDiscardAndNoOverwrite)
{
    GLuint program = GpuTestProgram(kPositionVS, kUniformFS);
    // Room for two quads (64 bytes) with no initial data; Dynamic usage is what allows the discard
    // and no-overwrite maps below.
    GpuBuffer* pVertices = m_Gpu.Buffer(nullptr, sizeof kQuadStrip * 2, GPU_BIND_VERTEX_BUFFER, GpuUsage::Dynamic);
    GpuTestTarget target(m_Gpu.pDevice, 16, 16);
    Bind(target, pVertices, GpuPrimitiveTopology::TriangleStrip);
    glUseProgram(program);
    glProgramUniform4f(program, 0, 1, 1, 1, 1);

    // Discard: a quad on the left half.
    const float left[] = {-1, 1, 0, 1, -1, -1, 0, -1};
    GpuMappedSubresource mapped;
    // The discarding map provides fresh storage; the left quad goes into bytes 0 to 31.
    ASSERT_EQ(m_Gpu.pContext->Map(pVertices, 0, GpuMap::WriteDiscard, 0, &mapped), S_OK);
    std::memcpy(mapped.pData, left, sizeof left);
    m_Gpu.pContext->Unmap(pVertices, 0);
    m_Gpu.pContext->Draw(4, 0);
    // No-overwrite: append the right half behind it, draw only that.
    const float right[] = {0, 1, 1, 1, 0, -1, 1, -1};
    // The mapped pointer is the buffer start, so the right quad is copied at byte 32, leaving
    // bytes 0 to 31, which the pending draw reads, untouched.
    ASSERT_EQ(m_Gpu.pContext->Map(pVertices, 0, GpuMap::WriteNoOverwrite, 0, &mapped), S_OK);
    std::memcpy(static_cast<char*>(mapped.pData) + sizeof left, right, sizeof right);
    m_Gpu.pContext->Unmap(pVertices, 0);
    glProgramUniform4f(program, 0, 1, 0, 0, 1);
    // Start vertex 4 is byte 32 at stride 8, so only the appended quad is drawn, in red.
    m_Gpu.pContext->Draw(4, 4);
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 3, 8), (Px{255, 255, 255, 255})) << "left quad survives the append";
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 12, 8), (Px{255, 0, 0, 255}));
    pVertices->Release();
    glDeleteProgram(program);
}

// What each map mode asks of GL: a discarding map orphans the storage, so a
// draw still pending keeps its data; a no-overwrite map is unsynchronised.
TEST(GpuBufferMap, AccessBitsOfEachMode)
{
    // One row per buffer description and map mode; bits is the GL access mask expected, and zero
    // means the combination gets no access bits at all.
    struct Case
    {
        GpuUsage usage;
        std::uint32_t cpuAccess;
        GpuMap mode;
        std::uint32_t bits;
    };
    const std::uint32_t read = GPU_CPU_ACCESS_READ, write = GPU_CPU_ACCESS_WRITE;
    // Dynamic buffers get bits only for discard and no-overwrite; staging buffers get read or
    // write bits within their CPU access flags but nothing for discard; default and immutable
    // buffers get nothing.
    const Case cases[] = {
        {GpuUsage::Dynamic, write, GpuMap::WriteDiscard, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT},
        {GpuUsage::Dynamic, write, GpuMap::WriteNoOverwrite, GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT},
        {GpuUsage::Dynamic, write, GpuMap::Write, 0},
        {GpuUsage::Dynamic, write, GpuMap::Read, 0},
        {GpuUsage::Staging, read, GpuMap::Read, GL_MAP_READ_BIT},
        {GpuUsage::Staging, read, GpuMap::Write, 0},
        {GpuUsage::Staging, read | write, GpuMap::ReadWrite, GL_MAP_READ_BIT | GL_MAP_WRITE_BIT},
        {GpuUsage::Staging, write, GpuMap::WriteDiscard, 0},
        {GpuUsage::Default, 0, GpuMap::WriteDiscard, 0},
        {GpuUsage::Immutable, 0, GpuMap::Read, 0},
    };
    for (const Case& c : cases)
    {
        GpuBufferDesc desc;
        desc.Usage = c.usage;
        desc.CPUAccessFlags = c.cpuAccess;
        // Usage and mode are printed as integers to identify the failing row.
        EXPECT_EQ(GlBufferMapAccess(desc, c.mode), c.bits)
            << "usage " << static_cast<int>(c.usage) << ", mode " << static_cast<int>(c.mode);
    }
}

// The context's overwrite check: a no-overwrite map may append past what the
// draws since the last discard read, never change those bytes.
TEST_F(GpuPipelineTest, OverwriteCheckCountsChangedBytesThatPendingDrawsRead)
{
    GLuint program = GpuTestProgram(kPositionVS, kUniformFS);
    GpuBuffer* pVertices = m_Gpu.Buffer(nullptr, sizeof kQuadStrip * 2, GPU_BIND_VERTEX_BUFFER, GpuUsage::Dynamic);
    GpuTestTarget target(m_Gpu.pDevice, 16, 16);
    Bind(target, pVertices, GpuPrimitiveTopology::TriangleStrip);
    glUseProgram(program);
    // Turns on counting for this context; it is switched off again before the buffer is released.
    m_Gpu.pContext->SetOverwriteCheck(true);
    // Maps the whole buffer in the given mode and copies bytes at byte offset at. An ASSERT
    // failing inside this lambda returns only from the lambda, not from the test.
    const auto write = [&](GpuMap mode, std::size_t at, const float* pData, std::size_t bytes)
    {
        GpuMappedSubresource mapped;
        ASSERT_EQ(m_Gpu.pContext->Map(pVertices, 0, mode, 0, &mapped), S_OK);
        std::memcpy(static_cast<char*>(mapped.pData) + at, pData, bytes);
        m_Gpu.pContext->Unmap(pVertices, 0);
    };
    const float left[] = {-1, 1, 0, 1, -1, -1, 0, -1};
    const float right[] = {0, 1, 1, 1, 0, -1, 1, -1};

    // The discard fills bytes 0 to 31 and the draw reads vertices 0 to 3, exactly those bytes.
    write(GpuMap::WriteDiscard, 0, left, sizeof left);
    m_Gpu.pContext->Draw(4, 0);
    // Bytes 32 to 63 have not been read by any draw yet, so the count stays 0.
    write(GpuMap::WriteNoOverwrite, sizeof left, right, sizeof right);
    EXPECT_EQ(m_Gpu.pContext->GetOverwriteCount(), 0u) << "an append";
    // From here the pending draws have read all 64 bytes.
    m_Gpu.pContext->Draw(4, 4);
    // The bytes written equal what is already there, and the count stays 0, so the check compares
    // contents, not just ranges.
    write(GpuMap::WriteNoOverwrite, 0, left, sizeof left);
    EXPECT_EQ(m_Gpu.pContext->GetOverwriteCount(), 0u) << "the same bytes again";
    // The right quad's values differ from the left quad's in bytes the first draw read, giving the
    // first counted overwrite.
    write(GpuMap::WriteNoOverwrite, 0, right, sizeof right);
    EXPECT_EQ(m_Gpu.pContext->GetOverwriteCount(), 1u) << "bytes a draw read, changed";
    // The discard forgets earlier reads; with no draw since, the following no-overwrite write to
    // bytes 0 to 31 is not counted.
    write(GpuMap::WriteDiscard, 0, left, sizeof left);
    write(GpuMap::WriteNoOverwrite, 0, right, sizeof right);
    EXPECT_EQ(m_Gpu.pContext->GetOverwriteCount(), 1u) << "no draw since the discard";

    m_Gpu.pContext->SetOverwriteCheck(false);
    pVertices->Release();
    glDeleteProgram(program);
}

TEST_F(GpuPipelineTest, BlendScissorAndDepthStates)
{
    GLuint program = GpuTestProgram(kPositionVS, kUniformFS);
    GpuBuffer* pVertices = m_Gpu.Buffer(kQuadStrip, sizeof kQuadStrip, GPU_BIND_VERTEX_BUFFER);
    // The true argument gives the target a depth buffer, which the depth state below needs.
    GpuTestTarget target(m_Gpu.pDevice, 16, 16, true);
    Bind(target, pVertices, GpuPrimitiveTopology::TriangleStrip);
    // Depth starts at 1.0, so the quad's z of 0.5 is nearer.
    m_Gpu.pContext->ClearDepthStencilView(target.pDepthView, GPU_CLEAR_DEPTH, 1.0f, 0);
    glUseProgram(program);

    // Source alpha over inverse source alpha: white at alpha 0.5 over black gives 1 x 0.5 + 0 x
    // 0.5 = 0.5 per channel, 127 or 128 after rounding, hence the tolerance of 1 below.
    GpuBlendDesc blend;
    blend.RenderTarget[0].BlendEnable = true;
    blend.RenderTarget[0].SrcBlend = GpuBlend::SrcAlpha;
    blend.RenderTarget[0].DestBlend = GpuBlend::InvSrcAlpha;
    GpuBlendState* pBlend = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateBlendState(&blend, &pBlend), S_OK);
    GpuRasterizerDesc raster;
    raster.ScissorEnable = true;
    GpuRasterizerState* pRaster = nullptr;
    // ScissorEnable in this state is what makes the rectangle set below take effect.
    ASSERT_EQ(m_Gpu.pDevice->CreateRasterizerState(&raster, &pRaster), S_OK);
    GpuDepthStencilDesc depth;
    depth.DepthFunc = GpuComparisonFunc::Greater; // z 0.5 < 1: fails
    GpuDepthStencilState* pDepth = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateDepthStencilState(&depth, &pDepth), S_OK);

    // Half-transparent white over black, only in the top-left 8x8.
    const GpuRect scissor{0, 0, 8, 8};
    m_Gpu.pContext->RSSetScissorRects(1, &scissor);
    m_Gpu.pContext->RSSetState(pRaster);
    m_Gpu.pContext->OMSetBlendState(pBlend, nullptr, 0xFFFFFFFFu);
    glProgramUniform4f(program, 0, 1, 1, 1, 0.5f);
    m_Gpu.pContext->Draw(4, 0);
    const Px half = target.Pixel(m_Gpu.pContext, 2, 2);
    EXPECT_NEAR(half[0], 128, 1);
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 12, 12), (Px{0, 0, 0, 255})) << "outside the scissor";
    // Clears ignore the scissor.
    const float blue[4] = {0, 0, 1, 1};
    // The clear reaches (12,12) even though the scissor is still set.
    m_Gpu.pContext->ClearRenderTargetView(target.pView, blue);
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 12, 12), (Px{0, 0, 255, 255}));

    // Null states bring back opaque, unscissored drawing, so only the depth state can keep the
    // next quad off (12,12).
    m_Gpu.pContext->RSSetState(nullptr);
    m_Gpu.pContext->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
    m_Gpu.pContext->OMSetDepthStencilState(pDepth, 0);
    glProgramUniform4f(program, 0, 1, 0, 0, 1);
    m_Gpu.pContext->Draw(4, 0);
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 12, 12), (Px{0, 0, 255, 255})) << "depth test rejected it";
    m_Gpu.pContext->OMSetDepthStencilState(nullptr, 0);
    // With the default state the quad at 0.5 passes against 1.0, turns (12,12) red and writes 0.5
    // to depth, which is read back below.
    m_Gpu.pContext->Draw(4, 0);
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 12, 12), (Px{255, 0, 0, 255})) << "default LESS passes";
    float z = 0;
    ASSERT_EQ(GpuReadDepth(m_Gpu.pContext, target.pDepthTexture, 12, 12, &z), S_OK);
    EXPECT_FLOAT_EQ(z, 0.5f);

    pDepth->Release();
    pRaster->Release();
    pBlend->Release();
    pVertices->Release();
    glDeleteProgram(program);
}

// A depth clear is left out while the buffer still holds the values it
// asks for; each kind of write in between makes the next clear a real one.
TEST_F(GpuPipelineTest, DepthClearsAfterEveryKindOfWrite)
{
    GLuint program = GpuTestProgram(kPositionVS, kUniformFS);
    GpuBuffer* pVertices = m_Gpu.Buffer(kQuadStrip, sizeof kQuadStrip, GPU_BIND_VERTEX_BUFFER);
    // Only the second case uses this state, to draw while writing no depth.
    GpuDepthStencilDesc noDepth;
    noDepth.DepthEnable = false;
    GpuDepthStencilState* pNoDepth = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateDepthStencilState(&noDepth, &pNoDepth), S_OK);
    // Write changes the depth texture between the two clears, Clear is the second clear's value,
    // Expected is what pixel (8,8) must hold afterwards.
    struct Case
    {
        const char* Name;
        std::function<void(GpuTestTarget&)> Write;
        float Clear; // the second clear's depth
        float Expected;
    };
    const std::vector<Case> cases = {
        {"a draw with the depth test",
         [&](GpuTestTarget& target)
         {
             // The draw writes 0.5, so a second clear to 1.0 that was skipped would leave 0.5.
             m_Gpu.pContext->OMSetRenderTargets(1, &target.pView, target.pDepthView);
             m_Gpu.pContext->Draw(4, 0); // z 0.5
         },
         1.0f, 1.0f},
        {"a draw without the depth test, then a clear to another depth",
         [&](GpuTestTarget& target)
         {
             // With the test off nothing is written and depth stays 1.0; the second clear asks for
             // 0.75, a value not held, so it must run.
             m_Gpu.pContext->OMSetDepthStencilState(pNoDepth, 0);
             m_Gpu.pContext->OMSetRenderTargets(1, &target.pView, target.pDepthView);
             m_Gpu.pContext->Draw(4, 0);
             m_Gpu.pContext->OMSetDepthStencilState(nullptr, 0);
         },
         0.75f, 0.75f},
        {"a clear through another view of the texture",
         [&](GpuTestTarget& target)
         {
             // Clearing through a second view to 0.25 changes the texture without going through
             // the first view, so the next clear to 1.0 on the original view must still run.
             GpuDepthStencilViewDesc desc;
             desc.Format = GpuFormat::D32_FLOAT;
             GpuDepthStencilView* pOther = nullptr;
             ASSERT_EQ(m_Gpu.pDevice->CreateDepthStencilView(target.pDepthTexture, &desc, &pOther), S_OK);
             m_Gpu.pContext->ClearDepthStencilView(pOther, GPU_CLEAR_DEPTH, 0.25f, 0);
             pOther->Release();
         },
         1.0f, 1.0f},
        {"a copy into the texture",
         [&](GpuTestTarget& target)
         {
             // The copy brings 0.3 into the target's depth texture from a separate target.
             GpuTestTarget source(m_Gpu.pDevice, 16, 16, true);
             m_Gpu.pContext->ClearDepthStencilView(source.pDepthView, GPU_CLEAR_DEPTH, 0.3f, 0);
             m_Gpu.pContext->CopyResource(target.pDepthTexture, source.pDepthTexture);
         },
         1.0f, 1.0f},
        {"GL told to have changed behind the context",
         [&](GpuTestTarget& target)
         {
             // GL is cleared to 0.4 directly, outside the context; InvalidateState is the call
             // that tells the context its tracked state no longer holds.
             GLuint framebuffer = 0;
             glCreateFramebuffers(1, &framebuffer);
             glNamedFramebufferTexture(framebuffer, GL_DEPTH_ATTACHMENT, GpuInternal::NativeOf(target.pDepthTexture),
                                       0);
             const float depth = 0.4f;
             glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &depth);
             glDeleteFramebuffers(1, &framebuffer);
             GpuInternal::InvalidateState(m_Gpu.pContext);
         },
         1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // A fresh target per case, with a first clear to the known value 1.0, keeps one case's
        // depth from affecting the next.
        GpuTestTarget target(m_Gpu.pDevice, 16, 16, true);
        Bind(target, pVertices, GpuPrimitiveTopology::TriangleStrip);
        glUseProgram(program);
        glProgramUniform4f(program, 0, 1, 0, 0, 1);
        m_Gpu.pContext->ClearDepthStencilView(target.pDepthView, GPU_CLEAR_DEPTH, 1.0f, 0);
        c.Write(target);
        m_Gpu.pContext->ClearDepthStencilView(target.pDepthView, GPU_CLEAR_DEPTH, c.Clear, 0);
        float z = 0;
        ASSERT_EQ(GpuReadDepth(m_Gpu.pContext, target.pDepthTexture, 8, 8, &z), S_OK);
        EXPECT_FLOAT_EQ(z, c.Expected) << c.Name;
        // Unbinds the target before it goes out of scope at the end of the iteration.
        m_Gpu.pContext->OMSetRenderTargets(0, nullptr, nullptr);
    }
    pNoDepth->Release();
    pVertices->Release();
    glDeleteProgram(program);
}

// ---- textures ----

const char* kSampleFS = R"(#version 450
layout(binding = 0) uniform sampler2D uTexture;
layout(location = 0) uniform vec2 uCoord;
out vec4 outColor;
void main() { outColor = textureLod(uTexture, uCoord, 0.0); })";
// The third coordinate selects the array layer.
const char* kSampleArrayFS = R"(#version 450
layout(binding = 0) uniform sampler2DArray uTexture;
layout(location = 0) uniform vec3 uCoord;
out vec4 outColor;
void main() { outColor = textureLod(uTexture, uCoord, 0.0); })";
// The coordinate is a direction; the face it points at is sampled.
const char* kSampleCubeFS = R"(#version 450
layout(binding = 0) uniform samplerCube uTexture;
layout(location = 0) uniform vec3 uCoord;
out vec4 outColor;
void main() { outColor = textureLod(uTexture, uCoord, 0.0); })";
// The third coordinate is the reference compared with the stored depth, and the 0 or 1 result
// fills all four channels, so a pass reads 255 everywhere and a fail reads 0, alpha included.
const char* kShadowFS = R"(#version 450
layout(binding = 0) uniform sampler2DShadow uTexture;
layout(location = 0) uniform vec3 uCoord;
out vec4 outColor;
void main() { outColor = vec4(texture(uTexture, uCoord)); })";

// Adds drawing with a bound view and sampler on top of the pipeline fixture.
class GpuTextureTest : public GpuPipelineTest
{
protected:
    // Draws a full quad with `fragment`, the view and a point sampler on unit 0.
    Px Sample(const char* fragment, GpuShaderResourceView* pView, const float* coord, int components,
              GpuSamplerState* pSampler = nullptr)
    {
        // Program, buffer and target are created and destroyed within each call, so samples never
        // share state.
        GLuint program = GpuTestProgram(kPositionVS, fragment);
        GpuBuffer* pVertices = m_Gpu.Buffer(kQuadStrip, sizeof kQuadStrip, GPU_BIND_VERTEX_BUFFER);
        // The shader's output is the same for every pixel of the quad, so reading pixel (1,1) of
        // this 4x4 target gives the sampled colour.
        GpuTestTarget target(m_Gpu.pDevice, 4, 4);
        Bind(target, pVertices, GpuPrimitiveTopology::TriangleStrip, 4);
        GpuSamplerState* pPoint = nullptr;
        // A point sampler is made only when the caller passes none, and only that one is released
        // here; a caller's sampler stays the caller's.
        if (!pSampler)
        {
            GpuSamplerDesc desc;
            desc.Filter = GpuFilter::MinMagMipPoint;
            EXPECT_EQ(m_Gpu.pDevice->CreateSamplerState(&desc, &pPoint), S_OK);
            pSampler = pPoint;
        }
        // Slot 0 matches binding = 0 in every sampling shader.
        m_Gpu.pContext->PSSetShaderResources(0, 1, &pView);
        m_Gpu.pContext->PSSetSamplers(0, 1, &pSampler);
        glUseProgram(program);
        if (components == 2)
            glProgramUniform2fv(program, 0, 1, coord);
        else
            glProgramUniform3fv(program, 0, 1, coord);
        m_Gpu.pContext->Draw(4, 0);
        const Px pixel = target.Pixel(m_Gpu.pContext, 1, 1);
        // Empties slot 0 so no later draw still has the caller's view bound after it is released.
        GpuShaderResourceView* pNone = nullptr;
        m_Gpu.pContext->PSSetShaderResources(0, 1, &pNone);
        GpuSafeRelease(pPoint);
        pVertices->Release();
        glDeleteProgram(program);
        return pixel;
    }

    // Empty data creates the texture without initial contents; a null view description views the
    // whole resource. Returns nullptr if creation failed. With ppTexture the caller also gets the
    // texture reference; otherwise that reference is released here and only the view is returned.
    GpuShaderResourceView* MakeTexture(const GpuTexture2DDesc& desc, const std::vector<GpuSubresourceData>& data,
                                       GpuTexture2D** ppTexture = nullptr)
    {
        GpuTexture2D* pTexture = nullptr;
        EXPECT_EQ(m_Gpu.pDevice->CreateTexture2D(&desc, data.empty() ? nullptr : data.data(), &pTexture), S_OK);
        if (!pTexture)
            return nullptr;
        GpuShaderResourceView* pView = nullptr;
        EXPECT_EQ(m_Gpu.pDevice->CreateShaderResourceView(pTexture, nullptr, &pView), S_OK);
        if (ppTexture)
            *ppTexture = pTexture;
        else
            pTexture->Release();
        return pView;
    }
};

// Sets `count` bits at `position` of a little-endian block.
void PutBits(std::uint8_t* block, int position, int count, std::uint32_t value)
{
    // Bit i of value goes to bit position+i of the block: position 7, count 7, value 127 sets bit
    // 7 of byte 0 and bits 0 to 5 of byte 1. Bits are only ORed in, so the block must start
    // zeroed.
    for (int i = 0; i < count; ++i)
        if (value & (1u << i))
            block[(position + i) / 8] |= static_cast<std::uint8_t>(1u << ((position + i) % 8));
}

TEST_F(GpuTextureTest, RowZeroIsTheTopAndPitchIsHonoured)
{
    // 2x2 RGBA8 with a padded pitch: red, green / blue, white.
    const std::uint8_t texels[] = {255, 0, 0,   255, 0,   255, 0,   255, 9, 9, 9, 9,
                                   0,   0, 255, 255, 255, 255, 255, 255, 9, 9, 9, 9};
    GpuTexture2DDesc desc;
    desc.Width = desc.Height = 2;
    desc.Format = GpuFormat::R8G8B8A8_UNORM;
    desc.BindFlags = GPU_BIND_SHADER_RESOURCE;
    desc.Usage = GpuUsage::Immutable;
    GpuShaderResourceView* pView = MakeTexture(desc, {{texels, 12, 0}});
    // In a 2x2 texture u 0.75 is column 1 and v 0.25 is row 0, so green there shows the first data
    // row is the top row.
    const float topRight[2] = {0.75f, 0.25f};
    const float bottomLeft[2] = {0.25f, 0.75f};
    EXPECT_EQ(Sample(kSampleFS, pView, topRight, 2), (Px{0, 255, 0, 255}));
    EXPECT_EQ(Sample(kSampleFS, pView, bottomLeft, 2), (Px{0, 0, 255, 255}));
    pView->Release();
}

TEST_F(GpuTextureTest, BlockCompressedFormatsUploadAndSample)
{
    // One solid 4x4 block per format.
    struct Case
    {
        GpuFormat Format;
        std::vector<std::uint8_t> Block;
        Px Expected;
    };
    std::vector<std::uint8_t> bc1 = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}; // red 565 both ends
    // BC2 and BC3 blocks are 8 alpha bytes followed by the 8-byte BC1 colour block; BC4 is 8 bytes
    // and BC5 16.
    std::vector<std::uint8_t> bc2(8, 0xFF);
    bc2.insert(bc2.end(), bc1.begin(), bc1.end());
    std::vector<std::uint8_t> bc3 = {255, 255, 0, 0, 0, 0, 0, 0};
    bc3.insert(bc3.end(), bc1.begin(), bc1.end());
    std::vector<std::uint8_t> bc4 = {255, 255, 0, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> bc5 = {255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Mode 6: 7-bit endpoints plus a p-bit, R and A 127|1 = 255, G B 0.
    std::vector<std::uint8_t> bc7(16, 0);
    // Fields go at bit offsets 0, 7, 14, 49, 56, 63 and 64 of the 128-bit block; every other bit
    // stays zero from the vector's initialisation.
    PutBits(bc7.data(), 0, 7, 0x40);
    PutBits(bc7.data(), 7, 7, 127);
    PutBits(bc7.data(), 14, 7, 127);
    PutBits(bc7.data(), 49, 7, 127);
    PutBits(bc7.data(), 56, 7, 127);
    PutBits(bc7.data(), 63, 1, 1);
    PutBits(bc7.data(), 64, 1, 1);
    const Case cases[] = {
        {GpuFormat::BC1_UNORM, bc1, {255, 0, 0, 255}}, {GpuFormat::BC2_UNORM, bc2, {255, 0, 0, 255}},
        {GpuFormat::BC3_UNORM, bc3, {255, 0, 0, 255}}, {GpuFormat::BC4_UNORM, bc4, {255, 0, 0, 255}},
        {GpuFormat::BC5_UNORM, bc5, {255, 0, 0, 255}}, {GpuFormat::BC7_UNORM, bc7, {255, 0, 0, 255}},
    };
    for (const Case& c : cases)
    {
        GpuTexture2DDesc desc;
        desc.Width = desc.Height = 4;
        desc.Format = c.Format;
        desc.BindFlags = GPU_BIND_SHADER_RESOURCE;
        GpuShaderResourceView* pView =
            MakeTexture(desc, {{c.Block.data(), static_cast<std::uint32_t>(c.Block.size()), 0}});
        ASSERT_NE(pView, nullptr) << static_cast<int>(c.Format);
        const float centre[2] = {0.5f, 0.5f};
        // Decoders may round by one step.
        const Px pixel = Sample(kSampleFS, pView, centre, 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(pixel[i], c.Expected[i], 1) << "format " << static_cast<int>(c.Format) << " channel " << i;
        pView->Release();
    }
    // BC6H: upload only (its value decoding is the driver's).
    std::vector<std::uint8_t> bc6(16, 0);
    // These formats are only checked for successful creation from the zeroed 16-byte block, not
    // for sampled values.
    for (GpuFormat format : {GpuFormat::BC6H_UF16, GpuFormat::BC6H_SF16, GpuFormat::BC1_UNORM_SRGB,
                             GpuFormat::BC3_UNORM_SRGB, GpuFormat::BC7_UNORM_SRGB})
    {
        GpuTexture2DDesc desc;
        desc.Width = desc.Height = 4;
        desc.Format = format;
        desc.BindFlags = GPU_BIND_SHADER_RESOURCE;
        GpuTexture2D* pTexture = nullptr;
        // The temporary vector lives until the end of the full expression, so its data pointer is
        // valid for the whole call.
        EXPECT_EQ(m_Gpu.pDevice->CreateTexture2D(&desc, std::vector<GpuSubresourceData>{{bc6.data(), 16, 0}}.data(),
                                                 &pTexture),
                  S_OK)
            << static_cast<int>(format);
        GpuSafeRelease(pTexture);
    }
}

TEST_F(GpuTextureTest, ArraySlicesCubeFacesAndMipLevels)
{
    // A 2-slice array with 2 mips: each subresource one colour.
    const std::uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    // Subresources go in slice order, mip 0 then mip 1 in each slice: slice 0 red then green,
    // slice 1 blue then yellow. Mip 0 is 2x2 with pitch 8; mip 1 is a single texel.
    std::vector<std::uint8_t> mip0[2];
    std::vector<GpuSubresourceData> data;
    for (int slice = 0; slice < 2; ++slice)
    {
        for (int i = 0; i < 4; ++i)
            mip0[slice].insert(mip0[slice].end(), colours[slice * 2], colours[slice * 2] + 4);
        data.push_back({mip0[slice].data(), 8, 0});
        data.push_back({colours[slice * 2 + 1], 4, 0});
    }
    GpuTexture2DDesc desc;
    desc.Width = desc.Height = 2;
    desc.MipLevels = 2;
    desc.ArraySize = 2;
    desc.Format = GpuFormat::R8G8B8A8_UNORM;
    desc.BindFlags = GPU_BIND_SHADER_RESOURCE;
    GpuTexture2D* pTexture = nullptr;
    GpuShaderResourceView* pView = MakeTexture(desc, data, &pTexture);
    ASSERT_NE(pView, nullptr);
    // Layer 1.0 selects slice 1, and textureLod 0 its mip 0, so blue.
    const float slice1[3] = {0.5f, 0.5f, 1.0f};
    EXPECT_EQ(Sample(kSampleArrayFS, pView, slice1, 3), (Px{0, 0, 255, 255}));
    // A view of slice 1's mip 1 alone.
    GpuShaderResourceViewDesc viewDesc;
    viewDesc.ViewDimension = GpuViewDimension::Texture2DArray;
    viewDesc.MostDetailedMip = 1;
    viewDesc.MipLevels = 1;
    viewDesc.FirstArraySlice = 1;
    viewDesc.ArraySize = 1;
    GpuShaderResourceView* pMipView = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateShaderResourceView(pTexture, &viewDesc, &pMipView), S_OK);
    const float first[3] = {0.5f, 0.5f, 0.0f};
    EXPECT_EQ(Sample(kSampleArrayFS, pMipView, first, 3), (Px{255, 255, 0, 255}));
    pMipView->Release();
    pView->Release();
    pTexture->Release();

    // A cube whose faces are +X red, -X green, +Y blue, -Y yellow, +Z white, -Z grey.
    const std::uint8_t faces[6][4] = {{255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},
                                      {255, 255, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}};
    std::vector<GpuSubresourceData> faceData;
    for (const auto& face : faces)
        faceData.push_back({face, 4, 0});
    GpuTexture2DDesc cube;
    cube.Width = cube.Height = 1;
    cube.ArraySize = 6;
    cube.Format = GpuFormat::R8G8B8A8_UNORM;
    cube.BindFlags = GPU_BIND_SHADER_RESOURCE;
    cube.MiscFlags = GPU_RESOURCE_MISC_TEXTURECUBE;
    GpuShaderResourceView* pCube = MakeTexture(cube, faceData);
    ASSERT_NE(pCube, nullptr);
    const float minusX[3] = {-1, 0, 0};
    const float plusY[3] = {0, 1, 0};
    const float minusZ[3] = {0, 0, -1};
    EXPECT_EQ(Sample(kSampleCubeFS, pCube, minusX, 3), (Px{0, 255, 0, 255}));
    EXPECT_EQ(Sample(kSampleCubeFS, pCube, plusY, 3), (Px{0, 0, 255, 255}));
    EXPECT_EQ(Sample(kSampleCubeFS, pCube, minusZ, 3), (Px{128, 128, 128, 255}));
    pCube->Release();
}

TEST_F(GpuTextureTest, UpdateSubresourceAndGenerateMips)
{
    GpuTexture2DDesc desc;
    desc.Width = desc.Height = 4;
    // MipLevels 0 asks for the whole chain: 4x4, 2x2 and 1x1 make three levels.
    desc.MipLevels = 0; // full chain
    desc.Format = GpuFormat::R8G8B8A8_UNORM;
    desc.BindFlags = GPU_BIND_SHADER_RESOURCE | GPU_BIND_RENDER_TARGET;
    desc.MiscFlags = GPU_RESOURCE_MISC_GENERATE_MIPS;
    GpuTexture2D* pTexture = nullptr;
    GpuShaderResourceView* pView = MakeTexture(desc, {}, &pTexture);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pTexture->Desc().MipLevels, 3u);
    // Pitch 16 is four RGBA texels per row.
    std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    m_Gpu.pContext->UpdateSubresource(pTexture, 0, nullptr, white.data(), 16, 0);
    const std::uint8_t red[4] = {255, 0, 0, 255};
    // This box covers the single texel at x 1, y 2, as the reads below expect; a one-texel row has
    // pitch 4.
    const GpuBox box{1, 2, 0, 2, 3, 1};
    m_Gpu.pContext->UpdateSubresource(pTexture, 0, &box, red, 4, 0);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(GpuReadTexture(m_Gpu.pContext, pTexture, 0, 0, bytes), S_OK);
    // Byte (y x 4 + x) x 4 + 1 is a texel's green channel: 37 for (1,2), now 0, and 41 for its
    // neighbour (2,2), still 255.
    EXPECT_EQ(bytes[(2 * 4 + 1) * 4 + 1], 0) << "texel (1,2) is red";
    EXPECT_EQ(bytes[(2 * 4 + 2) * 4 + 1], 255);
    // Mip 2 is the 1x1 average of all sixteen texels: one green of 0 among fifteen of 255 gives
    // about 239, checked against 255 - 15 = 240 with tolerance 2.
    m_Gpu.pContext->GenerateMips(pView);
    ASSERT_EQ(GpuReadTexture(m_Gpu.pContext, pTexture, 2, 0, bytes), S_OK);
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_NEAR(bytes[1], 255 - 255 / 16, 2) << "one red texel in sixteen";
    pView->Release();
    pTexture->Release();
}

TEST_F(GpuTextureTest, ComparisonSamplerReadsDepth)
{
    GpuTestTarget target(m_Gpu.pDevice, 4, 4, true);
    // Stored depth is 0.5 everywhere.
    m_Gpu.pContext->ClearDepthStencilView(target.pDepthView, GPU_CLEAR_DEPTH, 0.5f, 0);
    // A single-channel float view lets the depth texture be sampled.
    GpuShaderResourceViewDesc srv;
    srv.Format = GpuFormat::R32_FLOAT;
    srv.MipLevels = 1;
    GpuShaderResourceView* pDepthView = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateShaderResourceView(target.pDepthTexture, &srv, &pDepthView), S_OK);
    GpuSamplerDesc desc;
    desc.Filter = GpuFilter::ComparisonMinMagMipPoint;
    desc.ComparisonFunc = GpuComparisonFunc::LessEqual;
    desc.AddressU = desc.AddressV = GpuTextureAddressMode::Border;
    GpuSamplerState* pCompare = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateSamplerState(&desc, &pCompare), S_OK);
    // With LessEqual, reference 0.25 against stored 0.5 passes and gives 1.0; 0.75 fails and gives
    // 0.
    const float nearer[3] = {0.5f, 0.5f, 0.25f};
    const float farther[3] = {0.5f, 0.5f, 0.75f};
    EXPECT_EQ(Sample(kShadowFS, pDepthView, nearer, 3, pCompare), (Px{255, 255, 255, 255})) << "0.25 <= 0.5 passes";
    EXPECT_EQ(Sample(kShadowFS, pDepthView, farther, 3, pCompare), (Px{0, 0, 0, 0}));
    const float plain[2] = {0.5f, 0.5f};
    // Read as a plain texture, red is the depth itself: 0.5 x 255 = 127.5, read back as 128.
    EXPECT_EQ(Sample(kSampleFS, pDepthView, plain, 2)[0], 128) << "sampled as a plain texture: red = depth";
    pCompare->Release();
    pDepthView->Release();
}

TEST_F(GpuTextureTest, InputLayoutMustFeedTheSignature)
{
    // POSITION is three floats, so the appended TEXCOORD starts at byte 12, the offset checked
    // below.
    const GpuInputElementDesc elements[] = {
        {"POSITION", 0, GpuFormat::R32G32B32_FLOAT, 0, 0, GpuInputClassification::PerVertexData, 0},
        {"TEXCOORD", 0, GpuFormat::R32G32_FLOAT, 0, GPU_APPEND_ALIGNED_ELEMENT, GpuInputClassification::PerVertexData,
         0},
    };
    // The signature asks for NORMAL, which no element supplies, so creation must fail.
    GpuInputSignature needsNormal;
    needsNormal.Parameters = {{"POSITION", 0, 0, 7, GpuRegisterComponentType::Float32},
                              {"NORMAL", 0, 1, 7, GpuRegisterComponentType::Float32}};
    GpuInputLayout* pLayout = nullptr;
    EXPECT_EQ(m_Gpu.pDevice->CreateInputLayout(elements, 2, &needsNormal, &pLayout), E_INVALIDARG);
    // Success is expected although the signature spells the name in lowercase and adds
    // SV_VertexID, which no element supplies.
    GpuInputSignature subset;
    subset.Parameters = {{"texcoord", 0, 0, 3, GpuRegisterComponentType::Float32},
                         {"SV_VertexID", 0, 1, 1, GpuRegisterComponentType::UInt32}};
    ASSERT_EQ(m_Gpu.pDevice->CreateInputLayout(elements, 2, &subset, &pLayout), S_OK);
    // Both elements stay in the layout, TEXCOORD second, even though the signature lists only one
    // of them.
    ASSERT_EQ(pLayout->Attributes().size(), 2u);
    EXPECT_EQ(pLayout->Attributes()[1].Offset, 12u);
    EXPECT_EQ(pLayout->Attributes()[1].Location, 3);
    pLayout->Release();
    // The same element listed twice must be rejected, even with no signature to check against.
    const GpuInputElementDesc twice[] = {elements[0], elements[0]};
    EXPECT_EQ(m_Gpu.pDevice->CreateInputLayout(twice, 2, nullptr, &pLayout), E_INVALIDARG);
}
}

/*
 * Draws single triangles through the GPU layer with a minimal GLSL colour program and checks the
 * pixels that result: which way up the target is, and which winding the default state culls. SetUp
 * builds the program and an input layout for the Vertex struct. Before each draw, Begin clears the
 * target and binds it with the viewport, vertex buffer, layout, topology and program, so a test
 * only has to draw and read back.
 */
#include "platform/gpu/VertexInputLocations.h"
#include "tests/support/GpuTestDevice.h"

#include <vector>

namespace
{
const char* kColourVS = R"(#version 450
layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec4 inColor;
out vec4 vColor;
void main() { gl_Position = vec4(inPosition, 1.0); vColor = inColor; })";
const char* kColourFS = R"(#version 450
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; })";

struct Vertex
{
    float Position[3];
    float Color[4];
};

class GpuDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Gpu) << m_Gpu.Failure();
        m_Program = GpuTestProgram(kColourVS, kColourFS);
        const GpuInputElementDesc elements[] = {
            {"POSITION", 0, GpuFormat::R32G32B32_FLOAT, 0, 0, GpuInputClassification::PerVertexData, 0},
            {"COLOR", 0, GpuFormat::R32G32B32A32_FLOAT, 0, GPU_APPEND_ALIGNED_ELEMENT,
             GpuInputClassification::PerVertexData, 0},
        };
        GpuInputSignature signature;
        // The signature lists the inputs the layout must feed, with component masks 0x7 for the
        // three-float position and 0xF for the four-float colour.
        signature.Parameters = {{"POSITION", 0, 0, 0x7, GpuRegisterComponentType::Float32},
                                {"COLOR", 0, 1, 0xF, GpuRegisterComponentType::Float32}};
        ASSERT_EQ(m_Gpu.pDevice->CreateInputLayout(elements, 2, &signature, &m_pLayout), S_OK);
    }
    void TearDown() override
    {
        GpuSafeRelease(m_pLayout);
        // Without a device there is no GL context to delete in.
        if (m_Program)
            glDeleteProgram(m_Program);
    }

    // Binds a 16x16 target, clears it black and sets the vertex input.
    void Begin(GpuTestTarget& target, GpuBuffer* pVertices, GpuPrimitiveTopology topology)
    {
        const float black[4] = {0, 0, 0, 1};
        m_Gpu.pContext->ClearRenderTargetView(target.pView, black);
        if (target.pDepthView)
            m_Gpu.pContext->ClearDepthStencilView(target.pDepthView, GPU_CLEAR_DEPTH, 1.0f, 0);
        m_Gpu.pContext->OMSetRenderTargets(1, &target.pView, target.pDepthView);
        const GpuViewport viewport{0, 0, 16, 16, 0, 1};
        m_Gpu.pContext->RSSetViewports(1, &viewport);
        // sizeof(Vertex) is 3 + 4 floats, which is 28 bytes.
        const std::uint32_t stride = sizeof(Vertex);
        const std::uint32_t offset = 0;
        m_Gpu.pContext->IASetInputLayout(m_pLayout);
        m_Gpu.pContext->IASetVertexBuffers(0, 1, &pVertices, &stride, &offset);
        m_Gpu.pContext->IASetPrimitiveTopology(topology);
        // The program is bound directly through GL. The GPU layer's context is given only the
        // target, viewport and input state.
        glUseProgram(m_Program);
    }

    GpuTestDevice m_Gpu;
    GLuint m_Program = 0;
    GpuInputLayout* m_pLayout = nullptr;
};

using Px = std::array<int, 4>;

// Clockwise on screen (D3D's front face): top-left half of the target.
const Vertex kUpperLeftCW[] = {
    {{-1, 1, 0.5f}, {1, 0, 0, 1}},
    {{1, 1, 0.5f}, {1, 0, 0, 1}},
    {{-1, -1, 0.5f}, {1, 0, 0, 1}},
};

TEST_F(GpuDrawTest, ClockwiseTriangleKeepsRowZeroAtTheTop)
{
    GpuTestTarget target(m_Gpu.pDevice, 16, 16);
    GpuBuffer* pVertices = m_Gpu.Buffer(kUpperLeftCW, sizeof kUpperLeftCW, GPU_BIND_VERTEX_BUFFER);
    Begin(target, pVertices, GpuPrimitiveTopology::TriangleList);
    m_Gpu.pContext->Draw(3, 0);
    // In the 16x16 target, texel (1,1) lies inside the upper-left half and (14,14) lies outside
    // it. Red at (1,1) shows that row zero is the top of the image.
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 1, 1), (Px{255, 0, 0, 255})) << "top-left is covered";
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 14, 14), (Px{0, 0, 0, 255})) << "bottom-right is not";
    pVertices->Release();
}

TEST_F(GpuDrawTest, DefaultStateCullsCounterClockwiseFaces)
{
    // Swapping the last two vertices reverses the winding to counter-clockwise.
    const Vertex ccw[] = {kUpperLeftCW[0], kUpperLeftCW[2], kUpperLeftCW[1]};
    GpuTestTarget target(m_Gpu.pDevice, 16, 16);
    GpuBuffer* pVertices = m_Gpu.Buffer(ccw, sizeof ccw, GPU_BIND_VERTEX_BUFFER);
    Begin(target, pVertices, GpuPrimitiveTopology::TriangleList);
    m_Gpu.pContext->Draw(3, 0);
    // The default rasterizer state culls this face, so the pixel stays black.
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 1, 1), (Px{0, 0, 0, 255}));

    GpuRasterizerDesc desc;
    // Only the cull mode differs from the description's defaults. With culling off, the same
    // triangle covers the pixel.
    desc.CullMode = GpuCullMode::None;
    GpuRasterizerState* pState = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateRasterizerState(&desc, &pState), S_OK);
    m_Gpu.pContext->RSSetState(pState);
    m_Gpu.pContext->Draw(3, 0);
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 1, 1), (Px{255, 0, 0, 255}));
    // Binding null restores the default state before the state object is released.
    m_Gpu.pContext->RSSetState(nullptr);
    pState->Release();
    pVertices->Release();
}
}

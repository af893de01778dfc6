/*
 * Tests how EffectHelper::BuildInputLayout turns a technique's vertex input signature into a GPU
 * input layout, an element list, a stride and an id made of ORed semantic flags. Effects come from
 * small sources built by WithInputs and compiled in memory through the fixture, which needs a
 * working test GPU device. The cases cover offsets and sizes, format and size per component type,
 * and unsupported semantics that keep their place and are reported once per effect and technique.
 * They also cover outputs on failure, an effect released after its device, and one full draw read
 * back from a target.
 */
#include "engine/graphics/EffectHelper.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/math/XMath.h"
#include "tests/support/GpuTestDevice.h"
#include "tests/support/LogCapture.h"

#include <memory>

namespace
{
class EffectHelperTest : public ::testing::Test
{
protected:
    // Each test stops at once if the test GPU device could not be made, and prints why.
    void SetUp() override { ASSERT_TRUE(m_Gpu) << m_Gpu.Failure(); }

    // Compiles effect text under the name "layout.fx", which then appears in log messages; the
    // pointer is empty if compilation fails.
    std::unique_ptr<Effect> Compile(const std::string& source)
    {
        Effect* effect = nullptr;
        std::string errors;
        EXPECT_EQ(S_OK, Effect::CreateFromMemory(source, "layout.fx", m_Gpu.pDevice, &effect, &errors)) << errors;
        return std::unique_ptr<Effect>(effect);
    }

    GpuTestDevice m_Gpu;
};

// Builds a one-technique effect whose vertex shader takes a struct of the given fields and returns
// the given expression. There is no pixel shader, so only the vertex input signature matters.
std::string WithInputs(const std::string& fields, const std::string& use)
{
    return "struct VSIn {" + fields +
           "};\n"
           "float4 VS(VSIn i) : SV_POSITION { return " +
           use +
           "; }\n"
           "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS())); SetPixelShader(NULL); } }\n";
}

TEST_F(EffectHelperTest, PositionNormalTexCoordGiveOffsetsSizeAndId)
{
    auto effect =
        Compile(WithInputs("float3 p : POSITION; float3 n : NORMAL; float2 uv : TEXCOORD;", "float4(i.p, 1)"));
    ASSERT_TRUE(effect);
    GpuInputLayout* pLayout = nullptr;
    std::vector<InputLayoutElement> elements;
    // size starts at 99 to show that the call overwrites it rather than adding to it.
    std::uint32_t size = 99, id = 0;
    LogCapture log;
    ASSERT_TRUE(
        EffectHelper::BuildInputLayout(m_Gpu.pDevice, effect->GetTechniqueByIndex(0), &pLayout, elements, size, id));
    ASSERT_NE(pLayout, nullptr);
    // The stride is the sum of the element sizes: 12 + 12 + 8 = 32.
    EXPECT_EQ(size, 32u);
    // The id ORs the semantic flags of the elements: 1 | 2 | 8 = 11.
    EXPECT_EQ(id, 11u);
    ASSERT_EQ(elements.size(), 3u);
    const std::uint32_t formats[] = {6, 6, 16}, sizes[] = {12, 12, 8}, flags[] = {1, 2, 8};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(elements[i].Semantic, flags[i]);
        EXPECT_EQ(elements[i].Format, formats[i]);
        EXPECT_EQ(elements[i].Size, sizes[i]);
        EXPECT_EQ(elements[i].SemanticIndex, 0u);
    }
    // Each offset is the running total of the sizes before it: 0, then 12, then 12 + 12 = 24.
    const std::uint32_t offsets[] = {0, 12, 24};
    ASSERT_EQ(pLayout->Attributes().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(pLayout->Attributes()[i].Offset, offsets[i]);
    // A layout whose semantics are all supported logs nothing.
    EXPECT_TRUE(log.Lines().empty());
    GpuSafeRelease(pLayout);

    // The short form gives the same layout and stride; the id is ORed in.
    std::uint32_t shortSize = 0;
    // The short overload takes no element list and no id, but it must give the same stride.
    ASSERT_TRUE(EffectHelper::BuildInputLayout(m_Gpu.pDevice, effect->GetTechniqueByIndex(0), &pLayout, shortSize));
    EXPECT_EQ(shortSize, 32u);
    GpuSafeRelease(pLayout);
    // The id is read as well as written: 0x100 | 11 gives 0x10B, so bits already set are kept.
    std::uint32_t accumulated = 0x100;
    EffectHelper::BuildInputLayout(m_Gpu.pDevice, effect->GetTechniqueByIndex(0), &pLayout, elements, size,
                                   accumulated);
    EXPECT_EQ(accumulated, 0x10Bu);
    GpuSafeRelease(pLayout);
}

TEST_F(EffectHelperTest, FormatAndSizeByComponentTypeAndMask)
{
    const struct
    {
        const char* Type;
        std::uint32_t Format, Size;
    } cases[] = {
        {"float", 41, 4}, {"float2", 16, 8}, {"float3", 6, 12}, {"float4", 2, 16}, {"int", 43, 4},   {"int2", 18, 8},
        {"int3", 8, 12},  {"int4", 4, 16},   {"uint", 42, 4},   {"uint2", 17, 8},  {"uint3", 7, 12}, {"uint4", 3, 16},
    };
    // Each type is the only input, under TEXCOORD, so the stride equals that element's size and
    // the id is TEXCOORD's flag, 8.
    for (const auto& c : cases)
    {
        auto effect = Compile(WithInputs(std::string(c.Type) + " v : TEXCOORD;", "float4(0, 0, 0, 1)"));
        ASSERT_TRUE(effect) << c.Type;
        GpuInputLayout* pLayout = nullptr;
        std::vector<InputLayoutElement> elements;
        std::uint32_t size = 0, id = 0;
        EXPECT_TRUE(
            EffectHelper::BuildInputLayout(m_Gpu.pDevice, effect->GetTechniqueByIndex(0), &pLayout, elements, size, id))
            << c.Type;
        ASSERT_EQ(elements.size(), 1u) << c.Type;
        EXPECT_EQ(elements[0].Format, c.Format) << c.Type;
        EXPECT_EQ(elements[0].Size, c.Size) << c.Type;
        EXPECT_EQ(size, c.Size) << c.Type;
        EXPECT_EQ(id, 8u) << c.Type;
        GpuSafeRelease(pLayout);
    }
}

TEST_F(EffectHelperTest, SemanticDifferingInCaseIsNotMatchedButKeepsItsPlace)
{
    auto effect = Compile(WithInputs("float3 p : position; float2 uv : TEXCOORD;", "float4(i.p, 1)"));
    ASSERT_TRUE(effect);
    GpuInputLayout* pLayout = nullptr;
    std::vector<InputLayoutElement> elements;
    std::uint32_t size = 0, id = 0;
    LogCapture log;
    EffectHelper::BuildInputLayout(m_Gpu.pDevice, effect->GetTechniqueByIndex(0), &pLayout, elements, size, id);
    ASSERT_EQ(elements.size(), 2u);
    // The lowercase semantic gets flag 0 but still takes its 12 bytes. The TEXCOORD element
    // therefore keeps its place, the stride is 12 + 8 = 20, and the id holds only 8.
    EXPECT_EQ(elements[0].Semantic, 0u);
    EXPECT_EQ(elements[0].Size, 12u);
    EXPECT_EQ(elements[1].Semantic, 8u);
    EXPECT_EQ(size, 20u);
    EXPECT_EQ(id, 8u);
    // The message quotes the semantic exactly as it is written in the shader.
    EXPECT_TRUE(log.Contains(L"EffectHelper::BuildInputLayout() => Semantic Type \"position\" is not supported!"));
    GpuSafeRelease(pLayout);
}

// Semantics no layout element carries (a texture index, an instance
// transform of four rows, a size, bone ids) are told in one message per
// effect and layout, naming each semantic once, however many materials build
// the layout; another technique's layout has a message of its own.
TEST_F(EffectHelperTest, UnknownSemanticsAreToldOncePerEffectAndLayout)
{
    auto effect = Compile(
        "struct VSIn { float3 p : POSITION; uint tex : TEXTURE; row_major float4x4 world : WORLD; float2 size : SIZE;"
        " uint4 bones : BONE_ID; float2 uv : TEXCOORD; };\n"
        "float4 VS(VSIn i) : SV_POSITION { return mul(float4(i.p, 1), i.world) + float4(i.size, i.tex, i.bones.x); }\n"
        "float4 Other(float3 p : POSITION, float s : SPEED) : SV_POSITION { return float4(p, s); }\n"
        "technique11 Instanced { pass { SetVertexShader(CompileShader(vs_4_0, VS())); SetPixelShader(NULL); } }\n"
        "technique11 Moving { pass { SetVertexShader(CompileShader(vs_4_0, Other())); SetPixelShader(NULL); } }\n");
    ASSERT_TRUE(effect);
    LogCapture log;
    // Three rounds over both techniques make six builds, standing for several materials that share
    // a layout.
    for (int material = 0; material < 3; ++material)
        for (EffectTechnique* pTechnique : {effect->GetTechniqueByIndex(0), effect->GetTechniqueByIndex(1)})
        {
            GpuInputLayout* pLayout = nullptr;
            std::vector<InputLayoutElement> elements;
            std::uint32_t size = 0, id = 0;
            EffectHelper::BuildInputLayout(m_Gpu.pDevice, pTechnique, &pLayout, elements, size, id);
            // Unsupported semantics do not stop the layout from being created.
            EXPECT_NE(pLayout, nullptr);
            GpuSafeRelease(pLayout);
        }
    // Six builds give only two message boxes, one per effect and technique. Each box lists its
    // semantics once; WORLD is named once although the matrix fills four input registers.
    ASSERT_EQ(log.Boxes().size(), 2u);
    EXPECT_EQ(log.Boxes()[0],
              L"EffectHelper::BuildInputLayout() => Semantic Types \"TEXTURE\", \"WORLD\", \"SIZE\" and "
              L"\"BONE_ID\" are not supported!\nEffect: layout.fx, technique \"Instanced\"");
    EXPECT_EQ(log.Boxes()[1], L"EffectHelper::BuildInputLayout() => Semantic Type \"SPEED\" is not supported!\n"
                              L"Effect: layout.fx, technique \"Moving\"");
    std::size_t errors = 0;
    for (const std::wstring& line : log.Lines())
        errors += line.find(L"[ERROR]") != std::wstring::npos ? 1 : 0;
    // Each box is also logged as exactly one error line.
    EXPECT_EQ(errors, 2u);
}

TEST_F(EffectHelperTest, AnInvalidTechniqueGivesNoLayoutAndNoCrash)
{
    auto effect = Compile(WithInputs("float3 p : POSITION;", "float4(i.p, 1)"));
    ASSERT_TRUE(effect);
    // A non-null garbage pointer and filled outputs show which outputs the failing call resets.
    GpuInputLayout* pLayout = reinterpret_cast<GpuInputLayout*>(1);
    std::vector<InputLayoutElement> elements(2);
    std::uint32_t size = 7, id = 4;
    LogCapture log;
    EXPECT_FALSE(EffectHelper::BuildInputLayout(m_Gpu.pDevice, effect->GetTechniqueByName("Missing"), &pLayout,
                                                elements, size, id));
    EXPECT_EQ(pLayout, nullptr);
    EXPECT_TRUE(elements.empty());
    EXPECT_EQ(size, 0u);
    // On failure the id is left untouched, while the layout, elements and size are reset.
    EXPECT_EQ(id, 4u);
    // A null technique also fails in the short form.
    EXPECT_FALSE(EffectHelper::BuildInputLayout(m_Gpu.pDevice, nullptr, &pLayout, size));
    // A failed build shows no message box.
    EXPECT_TRUE(log.Boxes().empty());
}

// Content may be released after the device (shutdown order, tests): the
// effect then only forgets its GL objects.
TEST(EffectLifetimeTest, AnEffectOutlivingItsDeviceIsDeletedSafely)
{
    // Declared outside the block so the effect is released only after the device and its context
    // are gone.
    std::unique_ptr<Effect> effect;
    {
        GpuTestDevice gpu;
        ASSERT_TRUE(gpu) << gpu.Failure();
        Effect* raw = nullptr;
        ASSERT_EQ(S_OK, Effect::CreateFromFile(L"Resources/Effects/PosNormTex3D.fx", gpu.pDevice, &raw, nullptr));
        effect.reset(raw);
    }
    // Deleting here must not touch the destroyed device.
    effect.reset();
}

// The whole path on the GPU layer: layout from the signature, states through
// the context, a real texture view, a draw, pixels read back.
TEST_F(EffectHelperTest, PosNormTex3DDrawsThroughTheGpuLayer)
{
    Effect* raw = nullptr;
    std::string errors;
    ASSERT_EQ(S_OK, Effect::CreateFromFile(L"Resources/Effects/PosNormTex3D.fx", m_Gpu.pDevice, &raw, &errors))
        << errors;
    std::unique_ptr<Effect> effect(raw);
    EffectTechnique* technique = effect->GetTechniqueByName("Default");
    GpuInputLayout* pLayout = nullptr;
    std::vector<InputLayoutElement> elements;
    std::uint32_t stride = 0, id = 0;
    // stride is used below as the vertex buffer stride, so it must equal the 32 bytes of each
    // vertex row (8 floats).
    ASSERT_TRUE(EffectHelper::BuildInputLayout(m_Gpu.pDevice, technique, &pLayout, elements, stride, id));

    GpuTexture2DDesc td;
    td.Width = td.Height = 1;
    td.Format = GpuFormat::R8G8B8A8_UNORM;
    td.BindFlags = GPU_BIND_SHADER_RESOURCE;
    const std::uint8_t red[4] = {255, 0, 0, 255};
    // One texel of four bytes, so both pitches are 4.
    GpuSubresourceData texel{red, 4, 4};
    GpuTexture2D* pTexture = nullptr;
    GpuShaderResourceView* pView = nullptr;
    ASSERT_EQ(S_OK, m_Gpu.pDevice->CreateTexture2D(&td, &texel, &pTexture));
    ASSERT_EQ(S_OK, m_Gpu.pDevice->CreateShaderResourceView(pTexture, nullptr, &pView));

    // A triangle facing the camera, covering the centre; flat normal to the light.
    const float vertices[3][8] = {
        {-0.8f, -0.8f, 0.5f, 0.577f, 0.577f, -0.577f, 0, 0},
        {0.0f, 0.8f, 0.5f, 0.577f, 0.577f, -0.577f, 0, 0},
        {0.8f, -0.8f, 0.5f, 0.577f, 0.577f, -0.577f, 0, 0},
    };
    GpuBufferDesc bd;
    bd.ByteWidth = sizeof(vertices);
    bd.BindFlags = GPU_BIND_VERTEX_BUFFER;
    bd.Usage = GpuUsage::Immutable;
    GpuSubresourceData init{vertices, 0, 0};
    GpuBuffer* pBuffer = nullptr;
    ASSERT_EQ(S_OK, m_Gpu.pDevice->CreateBuffer(&bd, &init, &pBuffer));

    XMFLOAT4X4 identity;
    XMStoreFloat4x4(&identity, XMMatrixIdentity());
    // Identity world and world-view-projection leave the positions in clip space as written, so z
    // = 0.5 becomes the depth checked below.
    effect->GetVariableBySemantic("world")->AsMatrix()->SetMatrix(&identity.m[0][0]);
    effect->GetVariableBySemantic("worldviewprojection")->AsMatrix()->SetMatrix(&identity.m[0][0]);
    effect->GetVariableByName("gDiffuseMap")->AsShaderResource()->SetResource(pView);

    GpuTestTarget target(m_Gpu.pDevice, 16, 16, true);
    const float black[4] = {0, 0, 0, 0};
    GpuDeviceContext* ctx = m_Gpu.pContext;
    ctx->ClearRenderTargetView(target.pView, black);
    // Depth is cleared to 1.0, the far end of the range, so the triangle at 0.5 lies nearer.
    ctx->ClearDepthStencilView(target.pDepthView, GPU_CLEAR_DEPTH, 1.0f, 0);
    ctx->OMSetRenderTargets(1, &target.pView, target.pDepthView);
    const GpuViewport viewport{0, 0, 16, 16, 0, 1};
    ctx->RSSetViewports(1, &viewport);
    const std::uint32_t offset = 0;
    ctx->IASetInputLayout(pLayout);
    ctx->IASetVertexBuffers(0, 1, &pBuffer, &stride, &offset);
    ctx->IASetPrimitiveTopology(GpuPrimitiveTopology::TriangleList);
    // The variables were set before Apply, which puts them, the texture and the pass's shaders and
    // states on the context for the draw.
    ASSERT_EQ(S_OK, technique->GetPassByIndex(0)->Apply(0, ctx));
    ctx->Draw(3, 0);

    // Lit straight on: full red; the corners stay clear.
    auto centre = target.Pixel(ctx, 8, 9);
    EXPECT_NEAR(centre[0], 255, 2);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(target.Pixel(ctx, 0, 0)[3], 0);
    EXPECT_EQ(target.Pixel(ctx, 15, 0)[3], 0);
    float depth = 0;
    EXPECT_EQ(S_OK, GpuReadDepth(ctx, target.pDepthTexture, 8, 9, &depth));
    // With identity transforms and a viewport depth range of 0 to 1, the stored depth is z itself,
    // 0.5.
    EXPECT_NEAR(depth, 0.5f, 1e-4);

    GpuSafeRelease(pBuffer);
    GpuSafeRelease(pView);
    GpuSafeRelease(pTexture);
    GpuSafeRelease(pLayout);
}
}

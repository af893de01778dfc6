// Effects made for a device of the null back end: compiled and reflected as
// for any device, no GL program linked, passes applied as state only. No
// display and no GL are needed.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVariable.h"
#include "platform/gpu/GpuMessages.h"
#include "tests/support/GpuTestDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Function-local static, so the list exists whenever Record is first called, and it lasts for the
// whole process.
std::vector<std::string>& Said()
{
    static std::vector<std::string> messages;
    return messages;
}
// Handler for GPU messages; it copies each C string it receives into the list.
void Record(const char* message) { Said().emplace_back(message); }

TEST(EffectNullDevice, AnEffectFileBuildsAndItsPassesApplyAsStateOnly)
{
    // Record is installed only for this test's scope.
    const GpuScopedMessageHandler handler(&Record);
    GpuTestDevice gpu(GpuDriverType::Null);
    // The device converts to false when creation fails, and Failure says why.
    ASSERT_TRUE(gpu) << gpu.Failure();
    Effect* pRaw = nullptr;
    std::string errors;
    ASSERT_EQ(Effect::CreateFromFile(L"Resources/Effects/PosNormTex3D.fx", gpu.pDevice, &pRaw, &errors), S_OK)
        << errors;
    // Owning the effect ensures it is deleted even when a later ASSERT ends the test early.
    const std::unique_ptr<Effect> effect(pRaw);
    EXPECT_TRUE(effect->GetVariableBySemantic("WorldViewProjection")->AsMatrix()->IsValid());
    EffectTechnique* pTechnique = effect->GetTechniqueByName("Default");
    ASSERT_TRUE(pTechnique->IsValid());
    EffectPass* pPass = pTechnique->GetPassByIndex(0);
    ASSERT_TRUE(pPass->IsValid());

    // The reflected signature makes an input layout, as on any device.
    EffectPassDesc desc;
    ASSERT_EQ(pPass->GetDesc(&desc), S_OK);
    ASSERT_NE(desc.pIAInputSignature, nullptr);
    // Three parameters, matching the POSITION, NORMAL and TEXCOORD elements below.
    EXPECT_EQ(desc.pIAInputSignature->Parameters.size(), 3u);
    // Append-aligned offsets place each element after the previous one, so the 12, 12 and 8 byte
    // formats sit at offsets 0, 12 and 24.
    const GpuInputElementDesc elements[] = {{"POSITION", 0, GpuFormat::R32G32B32_FLOAT, 0, GPU_APPEND_ALIGNED_ELEMENT,
                                             GpuInputClassification::PerVertexData, 0},
                                            {"NORMAL", 0, GpuFormat::R32G32B32_FLOAT, 0, GPU_APPEND_ALIGNED_ELEMENT,
                                             GpuInputClassification::PerVertexData, 0},
                                            {"TEXCOORD", 0, GpuFormat::R32G32_FLOAT, 0, GPU_APPEND_ALIGNED_ELEMENT,
                                             GpuInputClassification::PerVertexData, 0}};
    GpuInputLayout* pLayout = nullptr;
    ASSERT_EQ(gpu.pDevice->CreateInputLayout(elements, 3, desc.pIAInputSignature, &pLayout), S_OK);

    // A 4x4 identity as 16 floats; its layout cannot affect the result, since it is symmetric.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(effect->GetVariableByName("gWorld")->AsMatrix()->SetMatrix(identity), S_OK);
    // On the null back end Apply only records state, with no GL program to bind.
    EXPECT_EQ(pPass->Apply(0, gpu.pContext), S_OK);
    gpu.pContext->IASetInputLayout(pLayout);
    gpu.pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::TriangleList);
    // A draw with no vertex buffer bound must still raise no message on this device.
    gpu.pContext->Draw(3, 0);
    // The streamed front() is evaluated only when the expectation fails, so an empty list is never
    // dereferenced.
    EXPECT_TRUE(Said().empty()) << Said().front();
    // State is cleared before the layout is released, so the context no longer has it bound.
    gpu.pContext->ClearState();
    pLayout->Release();
}

TEST(EffectNullDevice, AnEffectThatDoesNotCompileStillFails)
{
    GpuTestDevice gpu(GpuDriverType::Null);
    ASSERT_TRUE(gpu) << gpu.Failure();
    Effect* pEffect = nullptr;
    std::string errors;
    const char* source = "float4 PS() : SV_TARGET { return undeclared; }\n"
                         "technique11 T { pass P { SetPixelShader(CompileShader(ps_4_0, PS())); } }\n";
    // Compilation must still fail on the null device, reported through the result code.
    EXPECT_TRUE(FAILED(Effect::CreateFromMemory(source, "broken.fx", gpu.pDevice, &pEffect, &errors)));
    // On failure the output pointer stays null, so there is nothing to free.
    EXPECT_EQ(pEffect, nullptr);
    EXPECT_NE(errors.find("undeclared"), std::string::npos) << errors;
}
}

// The scene's shadow pass on the real GPU layer: its material's techniques,
// layouts and variables, a window-sized depth target cleared every frame
// before the objects' shadow draws, and a missing effect that stops nothing.
#include "engine/app/GameScene.h"
#include "engine/content/ContentManager.h"
#include "engine/content/VertexSemantic.h"
#include "engine/core/AppSettings.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ShadowMapMaterial.h"
#include "engine/graphics/ShadowMapRenderer.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "tests/support/GpuTestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// Every scene hook is empty, so root initialise, update and draw run only the base scene's own
// work, including its shadow pass.
class EmptyScene final : public GameScene
{
public:
    EmptyScene() : GameScene(L"Shadows") {}
    void Initialize() override {}
    void Update() override {}
    void Draw() override {}
};

// Reads the shadow map's depth when the shadow pass reaches it.
class ShadowProbe final : public BaseComponent
{
public:
    // Stays -1 until the first shadow draw, so a read that never ran cannot pass as 1.
    float Depth = -1.0f;
    int Calls = 0;
    // Counts calls and reads the depth at pixel (10, 10) of the shadow map while the pass is
    // drawing.
    void DrawShadowMap(const SceneContext& context) override
    {
        ++Calls;
        RenderTarget* pTarget = context.pShadowMapRenderer->GetShadowMap();
        // The read's result is not checked here; the test compares Depth alone.
        GpuReadDepth(context.pDeviceContext, pTarget->GetDepthTexture(), 10, 10, &Depth);
    }
};
}

TEST(ShadowMap, MaterialHasBothTechniquesLayoutsAndVariables)
{
    GpuTestDevice gpu;
    ASSERT_TRUE(gpu) << gpu.Failure();
    // Content is initialised with the device before the scene loads the material, and released
    // after the scene's scope closes.
    ContentManager::Initialize(gpu.pDevice);
    {
        LogCapture log;
        EmptyScene scene;
        scene.RootInitialize(gpu.pDevice, gpu.pContext);
        // No line logged during setup may mention the material.
        for (const std::wstring& line : log.Lines())
            EXPECT_EQ(line.find(L"ShadowMapMaterial"), std::wstring::npos) << line;
        ShadowMapRenderer* pRenderer = scene.GetSceneContext().pShadowMapRenderer;
        ASSERT_NE(pRenderer, nullptr);
        EXPECT_TRUE(pRenderer->IsInitialized());
        ShadowMapMaterial* pMaterial = pRenderer->GetMaterial();
        ASSERT_NE(pMaterial, nullptr);
        EXPECT_NE(pMaterial->GetWorldVariable(), nullptr);
        EXPECT_NE(pMaterial->GetBonesVariable(), nullptr);
        EXPECT_NE(pMaterial->GetLightViewProjVariable(), nullptr);
        // There is one input layout for each technique, Static and Skinned.
        EXPECT_NE(pMaterial->GetInputLayout(ShadowMapMaterial::Static), nullptr);
        EXPECT_NE(pMaterial->GetInputLayout(ShadowMapMaterial::Skinned), nullptr);
        // The static layout carries position alone, in 12 bytes.
        EXPECT_EQ(pMaterial->GetInputLayoutID(ShadowMapMaterial::Static), std::uint32_t(VertexSemantic::POSITION));
        EXPECT_EQ(pMaterial->GetInputLayoutSize(ShadowMapMaterial::Static), 12u);
        EXPECT_EQ(
            pMaterial->GetInputLayoutID(ShadowMapMaterial::Skinned),
            std::uint32_t(VertexSemantic::POSITION | VertexSemantic::BLENDINDICES | VertexSemantic::BLENDWEIGHTS));
        // The skinned layout adds blend indices and weights: three elements in 44 bytes.
        EXPECT_EQ(pMaterial->GetInputLayoutSize(ShadowMapMaterial::Skinned), 44u);
        EXPECT_EQ(pMaterial->GetInputLayoutDescriptions(ShadowMapMaterial::Skinned).size(), 3u);

        RenderTarget* pTarget = pRenderer->GetShadowMap();
        ASSERT_NE(pTarget, nullptr);
        // The map has no colour view, only a depth stencil view and a depth shader resource view.
        EXPECT_EQ(pTarget->GetRenderTargetView(), nullptr) << "depth only";
        ASSERT_NE(pTarget->GetDepthStencilView(), nullptr);
        EXPECT_NE(pTarget->GetDepthShaderResourceView(), nullptr);
        GpuTexture2DDesc desc;
        pTarget->GetDepthTexture()->GetDesc(&desc);
        // The map is sized from the application's width and height settings.
        EXPECT_EQ(desc.Width, static_cast<std::uint32_t>(AppSettings::Width));
        EXPECT_EQ(desc.Height, static_cast<std::uint32_t>(AppSettings::Height));
        // A second Initialize changes nothing.
        pRenderer->Initialize(scene.GetSceneContext());
        // The same render target pointer comes back, so the second call did not rebuild it.
        EXPECT_EQ(pRenderer->GetShadowMap(), pTarget);
    }
    ContentManager::Release();
}

// Depth scribbled into the map between frames is back at 1 when the objects'
// shadow draws run, every frame.
TEST(ShadowMap, DepthIsClearedEveryFrameBeforeTheShadowDraws)
{
    GpuTestDevice gpu;
    ASSERT_TRUE(gpu) << gpu.Failure();
    ContentManager::Initialize(gpu.pDevice);
    {
        EmptyScene scene;
        scene.RootInitialize(gpu.pDevice, gpu.pContext);
        auto* pObject = new GameObject();
        auto* pProbe = new ShadowProbe();
        pObject->AddComponent(pProbe);
        scene.AddChild(pObject);
        RenderTarget* pTarget = scene.GetSceneContext().pShadowMapRenderer->GetShadowMap();
        ASSERT_NE(pTarget, nullptr);
        // Three frames show that the clear happens on every frame, not once.
        for (int frame = 1; frame <= 3; ++frame)
        {
            // The test dirties the depth to 0.25 outside the pass.
            gpu.pContext->ClearDepthStencilView(pTarget->GetDepthStencilView(), GPU_CLEAR_DEPTH, 0.25f, 0);
            float before = 0.0f;
            // Confirms the dirty value landed before the frame runs; S_OK is the read's success
            // result.
            ASSERT_EQ(GpuReadDepth(gpu.pContext, pTarget->GetDepthTexture(), 10, 10, &before), S_OK);
            ASSERT_FLOAT_EQ(before, 0.25f);
            scene.RootUpdate();
            scene.RootDraw();
            // There is exactly one shadow draw call per frame.
            EXPECT_EQ(pProbe->Calls, frame);
            // Reading 1.0 inside the draw means the pass cleared the depth after the test's 0.25
            // and before the probe ran.
            EXPECT_FLOAT_EQ(pProbe->Depth, 1.0f) << "frame " << frame;
        }
    }
    ContentManager::Release();
}

// No effect file: the warning, no techniques or layouts, and the scene runs.
TEST(ShadowMap, MissingEffectWarnsAndTheSceneStillRuns)
{
    GpuTestDevice gpu;
    ASSERT_TRUE(gpu) << gpu.Failure();
    // The effect is looked up through the working directory, so switching to an empty temporary
    // folder makes it missing.
    const std::filesystem::path home = std::filesystem::current_path();
    const TempFolder empty;
    std::filesystem::current_path(empty.Path());
    ContentManager::Initialize(gpu.pDevice);
    {
        LogCapture log;
        EmptyScene scene;
        scene.RootInitialize(gpu.pDevice, gpu.pContext);
        // Restored right after setup, so later loading uses the normal folder; the temporary
        // folder is removed only when the test function ends.
        std::filesystem::current_path(home);
        EXPECT_TRUE(log.Contains(L"ShadowMapMaterial::Initialize() > Effect not found!"));
        // The missing effect stops initialisation before any technique lookup is logged.
        EXPECT_FALSE(log.Contains(L"technique 0 not found"));
        ShadowMapMaterial* pMaterial = scene.GetSceneContext().pShadowMapRenderer->GetMaterial();
        EXPECT_EQ(pMaterial->GetTechnique(0), nullptr);
        // Indexes 0 and 1 both report empty layouts.
        EXPECT_EQ(pMaterial->GetInputLayoutID(0), 0u);
        EXPECT_EQ(pMaterial->GetInputLayoutSize(1), 0u);
        // The depth target is still built without the effect.
        EXPECT_NE(scene.GetSceneContext().pShadowMapRenderer->GetShadowMap(), nullptr);
        // Update and draw must complete without a usable material.
        scene.RootUpdate();
        scene.RootDraw();
    }
    std::filesystem::current_path(home);
    ContentManager::Release();
}

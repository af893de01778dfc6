// The default material through its registry key and inspector, on the real
// GPU layer: texture from "DiffuseMap" only for an existing texture file,
// the path written back either way, and the texture on the screen.
#include "engine/app/AppSettings.h"
#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "engine/graphics/DiffuseMaterial.h"
#include "engine/graphics/MaterialManager.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "game/editor/DiffuseMaterialEditor.h"
#include "game/json/JsonHelpers.h"
#include "game/registry/MaterialEntryReader.h"
#include "game/scene/MaterialEntry.h"
#include "platform/effects/EffectTextureResolver.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/gpu/GpuShaderResourceView.h"
#include "tests/editor/HeadlessImGui.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
constexpr std::uint32_t Size = 64;

class DiffuseMaterialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(GpuCreateDevice(nullptr, &m_pDevice, nullptr, &m_pContext), S_OK);
        GpuTexture2DDesc desc;
        desc.Width = Size;
        desc.Height = Size;
        desc.Format = GpuFormat::R8G8B8A8_UNORM;
        desc.BindFlags = GPU_BIND_RENDER_TARGET | GPU_BIND_SHADER_RESOURCE;
        ASSERT_EQ(m_pDevice->CreateTexture2D(&desc, nullptr, &m_pColor), S_OK);
        ASSERT_EQ(m_pDevice->CreateRenderTargetView(m_pColor, nullptr, &m_pColorView), S_OK);
        desc.Format = GpuFormat::R32_TYPELESS;
        desc.BindFlags = GPU_BIND_DEPTH_STENCIL;
        ASSERT_EQ(m_pDevice->CreateTexture2D(&desc, nullptr, &m_pDepth), S_OK);
        GpuDepthStencilViewDesc dsv;
        dsv.Format = GpuFormat::D32_FLOAT;
        ASSERT_EQ(m_pDevice->CreateDepthStencilView(m_pDepth, &dsv, &m_pDepthView), S_OK);
        SetEffectTextureResolver([](GpuShaderResourceView* pView) { return pView->GLTexture(); });
        AppSettings::AspectRatio = 1.0f;
        ContentManager::Initialize(m_pDevice);
        m_Context.pDevice = m_pDevice;
        m_Context.pDeviceContext = m_pContext;
        m_Context.pMaterialManager = &m_Materials;
    }

    void TearDown() override
    {
        for (MaterialEntry& entry : m_Entries)
            delete entry.Editor;
        m_Entries.clear();
        delete m_pModelObject;
        delete m_pCameraObject;
        m_Materials.RemoveMaterial(1);
        m_Materials.RemoveMaterial(2);
        ContentManager::Release();
        GpuSafeRelease(m_pDepthView);
        GpuSafeRelease(m_pDepth);
        GpuSafeRelease(m_pColorView);
        GpuSafeRelease(m_pColor);
        GpuSafeRelease(m_pContext);
        GpuSafeRelease(m_pDevice);
        AppSettings::AspectRatio = 1.7777778f;
    }

    // An entry of a scene's "Materials", added to the scene's manager.
    MaterialEntry& ReadEntry(const char* json)
    {
        rapidjson::Document document;
        document.Parse(json);
        EXPECT_FALSE(document.HasParseError());
        MaterialEntry entry;
        EXPECT_TRUE(JsonReadMaterialEntry(entry, document));
        if (entry.Material)
            m_Materials.AddMaterial(entry.Material, static_cast<int>(entry.Id));
        m_Entries.push_back(entry);
        return m_Entries.back();
    }

    static std::string Written(const MaterialEntry& entry)
    {
        rapidjson::Document document(rapidjson::kObjectType);
        entry.Editor->Serialize(document, document.GetAllocator());
        return JsonToString(document);
    }

    void DrawCube(int materialId)
    {
        if (!m_pCameraObject)
        {
            m_pCameraObject = new GameObject();
            auto* pCamera = new CameraComponent();
            m_pCameraObject->AddComponent(pCamera);
            m_pCameraObject->GetTransform()->Translate(0, 0, -2.2f);
            m_pCameraObject->RootInitialize(m_Context);
            m_pCameraObject->RootPostInitialize(m_Context);
            m_pCameraObject->RootUpdate(m_Context);
            m_Context.pCamera = pCamera;
        }
        delete m_pModelObject;
        m_pModelObject = new GameObject();
        auto* pModel = new ModelComponent(L"Resources/Meshes/Cube.twm");
        pModel->SetMaterial(materialId);
        m_pModelObject->AddComponent(pModel);
        m_pModelObject->RootInitialize(m_Context);
        m_pModelObject->RootPostInitialize(m_Context);
        m_pModelObject->RootUpdate(m_Context);

        const float clear[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        m_pContext->OMSetRenderTargets(1, &m_pColorView, m_pDepthView);
        GpuViewport viewport;
        viewport.Width = static_cast<float>(Size);
        viewport.Height = static_cast<float>(Size);
        m_pContext->RSSetViewports(1, &viewport);
        m_pContext->ClearRenderTargetView(m_pColorView, clear);
        m_pContext->ClearDepthStencilView(m_pDepthView, GPU_CLEAR_DEPTH, 1.0f, 0);
        m_pModelObject->RootDraw(m_Context);
    }

    std::array<int, 4> CentrePixel()
    {
        std::uint8_t rgba[4] = {};
        EXPECT_EQ(GpuReadPixel(m_pContext, m_pColor, Size / 2, Size / 2, rgba), S_OK);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    GpuDevice* m_pDevice = nullptr;
    GpuDeviceContext* m_pContext = nullptr;
    GpuTexture2D* m_pColor = nullptr;
    GpuRenderTargetView* m_pColorView = nullptr;
    GpuTexture2D* m_pDepth = nullptr;
    GpuDepthStencilView* m_pDepthView = nullptr;
    MaterialManager m_Materials;
    SceneContext m_Context;
    std::vector<MaterialEntry> m_Entries;
    GameObject* m_pCameraObject = nullptr;
    GameObject* m_pModelObject = nullptr;
};
}

TEST_F(DiffuseMaterialTest, DiffuseMapTakesOnlyExistingTextures)
{
    struct Row
    {
        const char* json;
        bool textured;
        const char* written;
    };
    const Row rows[] = {
        {R"({"id":1,"name":"Wood","type":"DiffuseMaterial","DiffuseMap":"Resources/Textures/Chair_Dark.dds"})", true,
         R"({"DiffuseMap":"Resources/Textures/Chair_Dark.dds"})"},
        {R"({"id":1,"name":"Plain","type":"DiffuseMaterial"})", false, R"({"DiffuseMap":"Resources/Textures/"})"},
        {R"({"id":1,"type":"DiffuseMaterial","DiffuseMap":"Resources/Textures/Missing.dds"})", false,
         R"({"DiffuseMap":"Resources/Textures/Missing.dds"})"},
        {R"({"id":1,"type":"DiffuseMaterial","DiffuseMap":"Resources/Effects/PosNormTex3D.fx"})", false,
         R"({"DiffuseMap":"Resources/Effects/PosNormTex3D.fx"})"},
        {R"({"id":1,"type":"DiffuseMaterial","DiffuseMap":42})", false, R"({"DiffuseMap":"Resources/Textures/"})"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.json);
        MaterialEntry& entry = ReadEntry(row.json);
        ASSERT_NE(entry.Material, nullptr);
        ASSERT_NE(entry.Editor, nullptr);
        EXPECT_EQ(entry.Editor->GetName(), "DiffuseMaterial");
        auto* pDiffuse = dynamic_cast<DiffuseMaterial*>(entry.Material);
        ASSERT_NE(pDiffuse, nullptr);
        EXPECT_EQ(pDiffuse->GetDiffuseTexture() != nullptr, row.textured);
        EXPECT_EQ(Written(entry), row.written);
        delete entry.Editor;
        m_Entries.pop_back();
        m_Materials.RemoveMaterial(1);
    }
}

TEST_F(DiffuseMaterialTest, TextureDrawsAndTheVariableIsSharedQuietly)
{
    LogCapture log;
    ReadEntry(R"({"id":1,"type":"DiffuseMaterial","DiffuseMap":"Resources/Textures/Chair_Dark.dds"})");
    ReadEntry(R"({"id":2,"type":"DiffuseMaterial"})");
    DrawCube(1);
    const std::array<int, 4> textured = CentrePixel();
    // Dark wood: not the blue clear colour, red above blue.
    EXPECT_GT(textured[0], textured[2]);
    // Without a texture the effect keeps the view of its previous draw.
    DrawCube(2);
    EXPECT_EQ(CentrePixel(), textured);
    EXPECT_FALSE(log.Contains(L"gDiffuseMap"));
    EXPECT_TRUE(log.Boxes().empty());
}

TEST_F(DiffuseMaterialTest, PanelDrawsWithItsPreview)
{
    MaterialEntry& entry =
        ReadEntry(R"({"id":1,"type":"DiffuseMaterial","DiffuseMap":"Resources/Textures/Chair_Dark.dds"})");
    HeadlessImGui gui;
    gui.Frames(3, [&] {
        ImGui::Text("Wood");
        entry.Editor->Draw();
    });
}

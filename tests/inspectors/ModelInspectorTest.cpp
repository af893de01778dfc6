/*
 * Drives ModelComponentEditor through a headless ImGui panel and checks how dropped paths and
 * materials reach the ModelComponent. The fixture registers the mesh loader and writes a level
 * with one extra material (id 5, "Red"). It then reads a Model object on Cube.twm with that
 * material and keeps the object's inspector. Each panel has a source button that offers a payload,
 * a "sink" target that collects model paths, and the editor's own AssetFile and Material widgets.
 * From these tests, a dropped mesh path is only staged on the editor and applied at the next
 * Update, while a dropped material shows on the component right after the drop. Model() serialises
 * the object so each test can also check the written JSON.
 */
#include "engine/content/ContentManager.h"
#include "engine/content/MeshFilter.h"
#include "engine/content/MeshFilterLoader.h"
#include "engine/graphics/ModelComponent.h"
#include "game/editor/EditorGui.h"
#include "game/editor/ModelComponentEditor.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace filescenetest;

namespace
{
const wchar_t* Cube = L"Resources/Meshes/Cube.twm";
const wchar_t* Sphere = L"Resources/Meshes/Sphere.twm";

// A level with one material beside the default (id 5, "Red") and a model
// read on it with its inspector kept; meshes load without a device.
class ModelInspector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loader has to be in place before the model is read, or Cube.twm would not load.
        ContentManager::AddLoader(new MeshFilterLoader);
        ASSERT_TRUE(
            m_Folder.Write("level.json", R"({"Materials": {"m": {"id": 5, "name": "Red", "type": "DiffuseMaterial"}},
                                                    "GameObjects": {}})"));
        m_Level = m_Folder.File("level.json");
        m_pRun = std::make_unique<SceneRun>(m_Level);
        // There are two entries: the default at index 0 and Red at index 1. The tests index the
        // list that way.
        ASSERT_EQ(Scene().GetMaterials().size(), 2u);
        m_pRead = std::make_unique<ReadObject>(
            Scene(), R"({"Model": {"AssetFile": "Resources/Meshes/Cube.twm", "MaterialId": 5}})");
        // This is a raw pointer to the read object's inspector, so it is used only while m_pRead
        // is alive.
        m_pEditor = m_pRead->Inspector<ModelComponentEditor>("Model");
        m_pModel = m_pRead->pObject->GetComponent<ModelComponent>();
    }
    void TearDown() override
    {
        // The read object is dropped before the scene run, and content is released last.
        m_pRead.reset();
        m_pRun.reset();
        ContentManager::Release();
    }

    FileScene& Scene() const { return m_pRun->Scene(); }
    const SceneContext& Context() const { return Scene().GetSceneContext(); }
    rapidjson::Document Model() const
    {
        rapidjson::Document written = Written(Scene(), m_pRead->pObject);
        rapidjson::Document model;
        // The member is deep-copied into model's own allocator because written is destroyed on
        // return.
        model.CopyFrom(written["GameObject"]["Model"], model.GetAllocator());
        return model;
    }

    // A source button offering what offer sets, a "sink" button taking
    // "model" paths, then the panel.
    HeadlessImGui::DrawFunction Panel(const HeadlessImGui::DrawFunction& offer)
    {
        // offer is captured by copy, so the draw function stays usable after the caller's argument
        // is gone.
        return [this, offer]
        {
            HeadlessImGui::DragSourceButton("src", offer);
            ImGui::Button("sink");
            // Model-path payloads dropped on the sink are stored in m_Received.
            EditorGui::PathDropTarget(m_Received, EditorGui::ModelPayload);
            // The editor draws into the same window as src and sink, so IdInWindow finds all of
            // their widgets.
            m_pEditor->DrawContents();
        };
    }

    LogCapture m_Log;
    TempFolder m_Folder;
    std::string m_Level;
    std::unique_ptr<SceneRun> m_pRun;
    std::unique_ptr<ReadObject> m_pRead;
    ModelComponentEditor* m_pEditor = nullptr;
    ModelComponent* m_pModel = nullptr;
    std::wstring m_Received;
    HeadlessImGui m_Gui;
};
}

TEST_F(ModelInspector, ARemovedMaterialPutsTheModelBackOnTheDefault)
{
    ASSERT_EQ(m_pModel->GetMaterialId(), 5);
    ASSERT_EQ(m_pEditor->GetMaterialEntry().Name, "Red");
    m_pEditor->Update(Context());
    EXPECT_EQ(m_pModel->GetMaterial(), Scene().GetMaterials()[1].Material);

    Scene().RemoveMaterial(5);
    // After the removal, the first Update moves both the component and the entry back to id 0.
    m_pEditor->Update(Context());
    EXPECT_EQ(m_pModel->GetMaterialId(), 0);
    EXPECT_EQ(m_pEditor->GetMaterialEntry().Id, 0u);
    EXPECT_EQ(m_pEditor->GetMaterialEntry().Name, "Default");
    // A second Update shows that the material-changed flag is cleared and that the default
    // material is bound.
    m_pEditor->Update(Context());
    EXPECT_FALSE(m_pModel->GetMaterialChanged());
    EXPECT_EQ(m_pModel->GetMaterial(), Scene().GetMaterials()[0].Material);
    EXPECT_EQ(Model()["MaterialId"].GetUint(), 0u);
}

TEST_F(ModelInspector, ADroppedModelPathReMeshesTheModelAtTheNextUpdate)
{
    std::wstring offered = Sphere;
    const auto draw = Panel([&] { EditorGui::SetPathPayload(EditorGui::ModelPayload, offered); });
    const MeshFilter* pCube = m_pModel->GetMeshFilter();
    ASSERT_NE(pCube, nullptr);
    // The drop only stages the edit path. The component stays on Cube until Update.
    ASSERT_TRUE(m_Gui.DragDrop(m_Gui.IdInWindow("src"), m_Gui.IdInWindow("AssetFile"), draw));
    EXPECT_TRUE(m_pEditor->IsPathChanged());
    EXPECT_EQ(m_pEditor->GetEditPath(), Sphere);
    EXPECT_EQ(m_pModel->GetAssetFile(), Cube);

    // Update applies the staged path, which replaces the mesh filter and clears the pending flag.
    m_pEditor->Update(Context());
    EXPECT_FALSE(m_pEditor->IsPathChanged());
    EXPECT_EQ(m_pModel->GetAssetFile(), Sphere);
    EXPECT_NE(m_pModel->GetMeshFilter(), pCube);
    EXPECT_STREQ(Model()["AssetFile"].GetString(), "Resources/Meshes/Sphere.twm");

    // A path that names no mesh file changes nothing, with a warning.
    offered = L"Resources/Textures/Chair_Dark.dds";
    ASSERT_TRUE(m_Gui.DragDrop(m_Gui.IdInWindow("src"), m_Gui.IdInWindow("AssetFile"), draw));
    // The texture path is rejected at this Update. The asset stays Sphere, and the edit path goes
    // back to it.
    m_pEditor->Update(Context());
    EXPECT_EQ(m_pModel->GetAssetFile(), Sphere);
    EXPECT_EQ(m_pEditor->GetEditPath(), Sphere);
    EXPECT_TRUE(
        m_Log.Contains(L"[ModelComponentEditor] Resources/Textures/Chair_Dark.dds names no existing .twm file"));
}

TEST_F(ModelInspector, ThePathBoxOffersTheModelPath)
{
    const auto draw = Panel([] {});
    // The AssetFile box is itself a drag source, offering the current model path.
    ASSERT_TRUE(m_Gui.DragDrop(m_Gui.IdInWindow("AssetFile"), m_Gui.IdInWindow("sink"), draw));
    EXPECT_EQ(m_Received, Cube);
}

TEST_F(ModelInspector, ADroppedMaterialIsLookedUpInTheScene)
{
    MaterialEntry offered = Scene().GetMaterials()[0];
    const auto draw = Panel([&] { EditorGui::SetMaterialPayload(offered); });
    const ImGuiID material = m_Gui.IdInWindow("Material");
    ASSERT_TRUE(m_Gui.DragDrop(m_Gui.IdInWindow("src"), material, draw));
    // The material is applied on the drop itself, before any Update.
    EXPECT_EQ(m_pModel->GetMaterialId(), 0);
    EXPECT_EQ(m_pEditor->GetMaterialEntry().Name, "Default");

    offered = Scene().GetMaterials()[1];
    ASSERT_TRUE(m_Gui.DragDrop(m_Gui.IdInWindow("src"), material, draw));
    EXPECT_EQ(m_pModel->GetMaterialId(), 5);
    EXPECT_EQ(m_pEditor->GetMaterialEntry().Name, "Red");
    EXPECT_EQ(Model()["MaterialId"].GetUint(), 5u);

    // An entry of another scene whose id this one lacks gives entry 0.
    offered.Id = 9;
    offered.Name = "Elsewhere";
    ASSERT_TRUE(m_Gui.DragDrop(m_Gui.IdInWindow("src"), material, draw));
    EXPECT_EQ(m_pModel->GetMaterialId(), 0);
    EXPECT_EQ(m_pEditor->GetMaterialEntry().Name, "Default");
}

// Each target takes its own payload type only.
TEST_F(ModelInspector, PayloadsOfTheWrongKindAreIgnored)
{
    struct Case
    {
        const char* target;
        HeadlessImGui::DrawFunction offer;
    };
    const MaterialEntry red = Scene().GetMaterials()[1];
    // The cases are a sprite path on AssetFile, a material on AssetFile, and a model path on
    // Material. None of them may change the path, the material or the pending flag.
    const Case cases[] = {
        {"AssetFile", [] { EditorGui::SetPathPayload(EditorGui::SpritePayload, L"Resources/Meshes/Sphere.twm"); }},
        {"AssetFile", [&] { EditorGui::SetMaterialPayload(red); }},
        {"Material", [] { EditorGui::SetPathPayload(EditorGui::ModelPayload, L"Resources/Meshes/Sphere.twm"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        // Each case builds its own panel around its offer. The drop still has to happen for the
        // test to go on.
        ASSERT_TRUE(m_Gui.DragDrop(m_Gui.IdInWindow("src"), m_Gui.IdInWindow(c.target), Panel(c.offer)));
        EXPECT_FALSE(m_pEditor->IsPathChanged());
        EXPECT_EQ(m_pEditor->GetEditPath(), Cube);
        EXPECT_EQ(m_pEditor->GetMaterialEntry().Name, "Red");
        EXPECT_EQ(m_pModel->GetMaterialId(), 5);
    }
}

// The default material through its registry key and inspector, on the real
// GPU layer: texture from "DiffuseMap" only for an existing texture file,
// the path written back either way, and the texture on the screen.
#include "engine/content/TextureData.h"
#include "engine/graphics/DiffuseMaterial.h"
#include "game/editor/DiffuseMaterialEditor.h"
#include "game/editor/RegisterEngineTypes.h"
#include "game/json/JsonHelpers.h"
#include "game/scene/MaterialEntry.h"
#include "game/scene/MaterialEntryReader.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDrawFixture.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace
{
constexpr std::uint32_t Size = 64;

// Draws the cube model through the fixture's GPU target, using materials read from scene JSON; the
// entries keep their inspectors until TearDown deletes them.
class DiffuseMaterialTest : public ModelDrawFixture
{
protected:
    DiffuseMaterialTest() : ModelDrawFixture(Size) {}

    // Registers the engine types once for the suite, so JsonReadMaterialEntry can resolve
    // "type":"DiffuseMaterial".
    static void SetUpTestSuite() { RegisterEngineTypes(); }

    // Deletes the inspectors the entries hold, the drawn objects and materials 1 and 2, the only
    // ids these tests use, then runs the fixture's own teardown.
    void TearDown() override
    {
        for (MaterialEntry& entry : m_Entries)
            delete entry.Editor;
        m_Entries.clear();
        DeleteObjects();
        m_Materials.RemoveMaterial(1);
        m_Materials.RemoveMaterial(2);
        ModelDrawFixture::TearDown();
    }

    // An entry of a scene's "Materials", added to the scene's manager.
    MaterialEntry& ReadEntry(const char* json)
    {
        rapidjson::Document document;
        document.Parse(json);
        EXPECT_FALSE(document.HasParseError());
        MaterialEntry entry;
        EXPECT_TRUE(JsonReadMaterialEntry(entry, document));
        // The material is registered under the entry's id only when reading created one; the entry
        // is kept either way so that TearDown frees its inspector.
        if (entry.Material)
            m_Materials.AddMaterial(entry.Material, static_cast<int>(entry.Id));
        m_Entries.push_back(entry);
        return m_Entries.back();
    }

    static std::string Written(const MaterialEntry& entry)
    {
        rapidjson::Document document(rapidjson::kObjectType);
        // Only the inspector's fields go into the empty object, as the expected strings below
        // show.
        entry.Editor->Serialize(document, document.GetAllocator());
        return JsonToString(document);
    }

    void DrawCube(int materialId)
    {
        // The camera is placed once, 2.2 units back along z, and later cubes reuse it.
        if (!m_pCameraObject)
            PlaceCamera(0, 0, -2.2f);
        AddModel(L"Resources/Meshes/Cube.twm", materialId);
        // Clears to opaque blue before drawing the cube.
        DrawModel({0.0f, 0.0f, 1.0f, 1.0f}, false);
    }

    std::array<int, 4> CentrePixel() { return Pixel(Size / 2, Size / 2); }

    std::vector<MaterialEntry> m_Entries;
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
    // Only an existing texture file gives a texture. A missing file, or an existing file that is
    // not a texture, keeps its path in the written JSON without a texture, while an absent or
    // non-string DiffuseMap writes the bare texture folder.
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
        // Each row is read alone: its inspector and entry go and material 1 is removed, so the
        // next row can reuse id 1.
        delete entry.Editor;
        m_Entries.pop_back();
        m_Materials.RemoveMaterial(1);
    }
}

TEST_F(DiffuseMaterialTest, TextureDrawsAndTheVariableIsSharedQuietly)
{
    // Collects the log, so the test can check that the two materials sharing the effect's texture
    // variable raise no message about it and no box.
    LogCapture log;
    ReadEntry(R"({"id":1,"type":"DiffuseMaterial","DiffuseMap":"Resources/Textures/Chair_Dark.dds"})");
    ReadEntry(R"({"id":2,"type":"DiffuseMaterial"})");
    DrawCube(1);
    const std::array<int, 4> textured = CentrePixel();
    // Dark wood: not the blue clear colour, red above blue.
    EXPECT_GT(textured[0], textured[2]);
    // Without a texture the cube is plain white under the light, never the
    // texture of the draw before.
    DrawCube(2);
    const std::array<int, 4> plain = CentrePixel();
    EXPECT_NE(plain, textured);
    EXPECT_EQ(plain[0], plain[1]);
    EXPECT_EQ(plain[1], plain[2]);
    EXPECT_GT(plain[0], 150);
    EXPECT_FALSE(log.Contains(L"gDiffuseMap"));
    EXPECT_TRUE(log.Boxes().empty());
}

TEST_F(DiffuseMaterialTest, PanelDrawsWithItsPreview)
{
    MaterialEntry& entry =
        ReadEntry(R"({"id":1,"type":"DiffuseMaterial","DiffuseMap":"Resources/Textures/Chair_Dark.dds"})");
    // Three frames with the inspector inside a window; the test passes when drawing it with its
    // preview neither fails nor crashes.
    HeadlessImGui gui;
    gui.Frames(3,
               [&]
               {
                   ImGui::Text("Wood");
                   entry.Editor->Draw();
               });
}

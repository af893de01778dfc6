// The material inspectors: members read from a "Materials" entry, written
// back in their fixed order, and drawn in a headless panel; bad members keep
// the defaults. (Bad texture paths drawn: MaterialDrawTest.)
#include "engine/content/TextureData.h"
#include "gameplay/materials/ColorMultiplierMaterial.h"
#include "gameplay/materials/JumpBoxMaterial.h"
#include "gameplay/materials/LaserMaterial.h"
#include "gameplay/materials/NeonPropMaterial.h"
#include "tests/materials/GameMaterialFixture.h"
#include "tests/support/HeadlessImGui.h"

#include <imgui.h>

namespace
{
// Nothing here reads a pixel: a device of the null back end.
class MaterialInspectorTest : public GameMaterialFixture
{
protected:
    // The texture objects still load on this device: the rows below expect white.dds to load for
    // every texture member that names it.
    MaterialInspectorTest() : GameMaterialFixture(GpuDriverType::Null) {}
};

// Every texture a material holds, in its inspector's member order.
std::vector<const TextureData*> TexturesOf(const Material* pMaterial)
{
    // The skinned colour multiplier must pass this cast too, since its row expects two texture
    // flags. Emission and PBR materials match no branch.
    if (const auto* p = dynamic_cast<const ColorMultiplierMaterial*>(pMaterial))
        return {p->GetDiffuseTexture(), p->GetCubeTexture()};
    if (const auto* p = dynamic_cast<const JumpBoxMaterial*>(pMaterial))
        return {p->GetTexture()};
    if (const auto* p = dynamic_cast<const LaserMaterial*>(pMaterial))
        return {p->GetTexture()};
    if (const auto* p = dynamic_cast<const NeonPropMaterial*>(pMaterial))
    {
        std::vector<const TextureData*> textures;
        // The slots are read in index order. The NeonPropMaterial rows list five flags in the
        // written member order (DiffuseMap, DiffuseMask, NormalMap, ORMMap, EnvMap), so the slot
        // order must follow it.
        for (int slot = 0; slot < NeonPropMaterial::TextureSlotCount; ++slot)
            textures.push_back(p->GetTexture(static_cast<NeonPropMaterial::TextureSlot>(slot)));
        return textures;
    }
    // Types holding no texture give an empty list, which equals the empty textures of their rows.
    return {};
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // Each search resumes just past the inserted text, so a replacement that contains from is not
    // rescanned. For example, "$T/a $T/b" with to "/tmp/x" gives "/tmp/x/a /tmp/x/b" in two
    // replacements.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
}

// Members present, absent and of the wrong type, for every material type:
// what is read, what is written back (in the type's order, whatever the
// file's), which textures load and which members are warned about. "$T"
// stands for the test's folder, which holds white.dds.
TEST_F(MaterialInspectorTest, EveryInspectorReadsAndWritesItsMembers)
{
    // This is the only texture file in the folder. Every "$T/white.dds" in the rows resolves to
    // it, and "$T/missing.dds" is left absent on purpose.
    WriteSolidTexture("white.dds", 0xFFFFFFFFu);
    struct Row
    {
        const char* type;
        const char* members;
        const char* written;
        // There is one flag per entry of TexturesOf, in the same order, true where the texture
        // loaded.
        std::vector<bool> textures;
        // Each key must appear quoted in some warning, and the number of log lines must equal the
        // number of keys, so any other warning fails the row.
        std::vector<const char*> warned;
    };
    // Absent or wrong-typed members keep their defaults in the written text: an unloaded
    // "Resources/Textures/" path, white colours, zero emission. An unknown key such as "Texture"
    // on a laser is ignored without a warning.
    const Row rows[] = {
        {"ColorMultiplierMaterial",
         R"("CurveWorld": false, "OnUI": true, "Color": [0.25, 0.5, 0.75, 1], "CubeMap": "$T/white.dds", "DiffuseMap": "$T/white.dds")",
         R"({"DiffuseMap":"$T/white.dds","CubeMap":"$T/white.dds","Color":[0.25,0.5,0.75,1.0],"OnUI":true,"CurveWorld":false})",
         {true, true},
         {}},
        {"ColorMultiplierMaterial",
         "",
         R"({"DiffuseMap":"Resources/Textures/","CubeMap":"Resources/Textures/","Color":[1.0,1.0,1.0,1.0],"OnUI":false,"CurveWorld":true})",
         {false, false},
         {}},
        {"ColorMultiplierMaterial",
         R"("DiffuseMap": 7, "Color": [1, 0], "OnUI": 1, "CurveWorld": "yes")",
         R"({"DiffuseMap":"Resources/Textures/","CubeMap":"Resources/Textures/","Color":[1.0,1.0,1.0,1.0],"OnUI":false,"CurveWorld":false})",
         {false, false},
         {"DiffuseMap", "Color"}},
        {"ColorMultiplierMaterial",
         R"("Color": "red", "CubeMap": ["$T/white.dds"])",
         R"({"DiffuseMap":"Resources/Textures/","CubeMap":"Resources/Textures/","Color":[1.0,1.0,1.0,1.0],"OnUI":false,"CurveWorld":true})",
         {false, false},
         {"Color", "CubeMap"}},
        {"SkinnedColorMultiplierMaterial",
         R"("DiffuseMap": "$T/white.dds", "Color": [0, 0.5, 1, 0.5], "OnUI": true)",
         R"({"DiffuseMap":"$T/white.dds","CubeMap":"Resources/Textures/","Color":[0.0,0.5,1.0,0.5],"OnUI":true,"CurveWorld":true})",
         {true, false},
         {}},
        {"EmissionMaterial",
         R"("Emission": 2, "Color": [0.25, 0.5, 1])",
         R"({"Color":[0.25,0.5,1.0],"Emission":2.0})",
         {},
         {}},
        {"EmissionMaterial", "", R"({"Color":[1.0,1.0,1.0],"Emission":0.0})", {}, {}},
        {"EmissionMaterial",
         R"("Color": [1, 2], "Emission": "bright")",
         R"({"Color":[1.0,1.0,1.0],"Emission":0.0})",
         {},
         {"Color", "Emission"}},
        {"JumpBoxMaterial",
         R"("Color": [0.5, 0.5, 0.5, 1])",
         R"({"Texture":"Resources/Textures/","Color":[0.5,0.5,0.5,1.0]})",
         {false},
         {}},
        {"JumpBoxMaterial",
         R"("Texture": "$T/white.dds")",
         R"({"Texture":"$T/white.dds","Color":[1.0,1.0,1.0,1.0]})",
         {true},
         {}},
        {"JumpBoxMaterial",
         R"("Texture": "$T/missing.dds", "Color": {"r": 1})",
         R"({"Texture":"$T/missing.dds","Color":[1.0,1.0,1.0,1.0]})",
         {false},
         {"Texture", "Color"}},
        {"LaserMaterial",
         R"("Color": [0.5, 0.25, 1], "Tex": "$T/white.dds")",
         R"({"Tex":"$T/white.dds","Color":[0.5,0.25,1.0]})",
         {true},
         {}},
        {"LaserMaterial",
         R"("Texture": "$T/white.dds")",
         R"({"Tex":"Resources/Textures/","Color":[1.0,1.0,1.0]})",
         {false},
         {}},
        {"NeonPropMaterial",
         R"("neonColor3": [0, 0, 1], "EnvMap": "$T/white.dds", "neonColor1": [1, 0, 0], "NormalMap": "$T/white.dds", "DiffuseMask": "$T/white.dds")",
         R"({"DiffuseMap":"Resources/Textures/","DiffuseMask":"$T/white.dds","NormalMap":"$T/white.dds","ORMMap":"Resources/Textures/","EnvMap":"$T/white.dds","neonColor1":[1.0,0.0,0.0],"neonColor2":[1.0,1.0,1.0],"neonColor3":[0.0,0.0,1.0]})",
         {false, true, true, false, true},
         {}},
        {"NeonPropMaterial",
         R"("ORMMap": "$T/white.dds", "DiffuseMap": "$T/white.dds", "neonColor2": [0.5])",
         R"({"DiffuseMap":"$T/white.dds","DiffuseMask":"Resources/Textures/","NormalMap":"Resources/Textures/","ORMMap":"$T/white.dds","EnvMap":"Resources/Textures/","neonColor1":[1.0,1.0,1.0],"neonColor2":[1.0,1.0,1.0],"neonColor3":[1.0,1.0,1.0]})",
         {true, false, false, true, false},
         {"neonColor2"}},
        {"TestPBRMaterial", R"("DiffuseMap": "$T/white.dds", "Color": [1, 0, 0, 1])", "{}", {}, {}},
    };
    const std::string folder = m_Folder.string();
    int id = 1;
    for (const Row& row : rows)
    {
        // The folder is substituted only into the text that is read. The trace keeps the short
        // "$T" form so failures stay readable.
        const std::string members = Replace(row.members, "$T", folder);
        SCOPED_TRACE(std::string(row.type) + " {" + row.members + "}");
        LogCapture log;
        // With no members the comma is left out so the entry stays valid JSON. For example, id 7
        // with empty members gives {"id": 7, "name": "Entry", "type": "EmissionMaterial"}.
        MaterialEntry& entry = ReadEntry("{\"id\": " + std::to_string(id++) + R"(, "name": "Entry", "type": ")" +
                                         row.type + "\"" + (members.empty() ? "" : ", " + members) + "}");
        ASSERT_NE(entry.Material, nullptr);
        ASSERT_NE(entry.Editor, nullptr);
        // The expected text goes through the same substitution, so paths compare in full. The
        // member order is the type's, not the order the row lists.
        EXPECT_EQ(Written(entry), Replace(row.written, "$T", folder));
        std::vector<bool> loaded;
        for (const TextureData* pTexture : TexturesOf(entry.Material))
            loaded.push_back(pTexture != nullptr);
        EXPECT_EQ(loaded, row.textures);
        for (const char* key : row.warned)
            EXPECT_TRUE(log.Contains(L"\"" + std::wstring(key, key + std::strlen(key)) + L"\"")) << key;
        // Together with the loop above, this means exactly one line per warned key and no warning
        // for a good or silently ignored member.
        EXPECT_EQ(log.Lines().size(), row.warned.size());
        EXPECT_TRUE(log.Boxes().empty());
    }
}

TEST_F(MaterialInspectorTest, EveryPanelDraws)
{
    std::vector<MaterialEntry*> entries;
    int id = 1;
    // All seven types are read with no members, so each panel shows its default values.
    for (const char* type : {"ColorMultiplierMaterial", "SkinnedColorMultiplierMaterial", "EmissionMaterial",
                             "JumpBoxMaterial", "LaserMaterial", "NeonPropMaterial", "TestPBRMaterial"})
        entries.push_back(&ReadEntry("{\"id\": " + std::to_string(id++) + R"(, "type": ")" + type + "\"}"));
    HeadlessImGui gui;
    // The lambda runs once in each of two frames. An ASSERT_NE failure inside it returns only from
    // the lambda, and the next frame still runs.
    gui.Frames(2,
               [&]
               {
                   for (MaterialEntry* pEntry : entries)
                   {
                       ImGui::Text("%s", pEntry->Type.c_str());
                       ASSERT_NE(pEntry->Editor, nullptr);
                       // Draw is expected to return false on both frames. DrawContents is then
                       // called anyway, so the member widgets are drawn whatever Draw returned.
                       EXPECT_FALSE(pEntry->Editor->Draw());
                       pEntry->Editor->DrawContents();
                   }
               });
}

// The game materials on the screen: each draws what its name says, from its
// own settings and from the gameplay component its model names.
#include "engine/core/GameTimer.h"
#include "engine/graphics/ModelAnimator.h"
#include "gameplay/components/BoxJumpComponent.h"
#include "gameplay/components/CharacterComponent.h"
#include "gameplay/components/ColorChangeComponent.h"
#include "gameplay/components/GameState.h"
#include "gameplay/materials/ColorMultiplierMaterial.h"
#include "platform/physics/PhysTypes.h"
#include "platform/strings/WideString.h"
#include "tests/materials/GameMaterialFixture.h"
#include "tests/support/SkinnedMeshFile.h"

#include <cmath>
#include <cstdint>

namespace
{
const std::wstring Cube = L"Resources/Meshes/Cube.twm";
const std::wstring SkinnedCube = L"Resources/Meshes/SkinnedCube.twm";

std::int64_t g_Clock = 0;
std::int64_t Clock() { return g_Clock; }

int Brightness(const std::array<int, 4>& pixel) { return pixel[0] + pixel[1] + pixel[2]; }

bool IsClear(const std::array<int, 4>& pixel) { return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0; }

// The materials with a scene timer stepped by hand.
class MaterialDrawTest : public GameMaterialFixture
{
protected:
    void SetUp() override
    {
        GameMaterialFixture::SetUp();
        m_Timer.Reset();
        m_Timer.Start();
        m_Context.pGameTime = &m_Timer;
    }

    // Advances the scene time in frames of at most 15 ms, then draws.
    void FrameAfter(double seconds)
    {
        for (; seconds > 1e-9; seconds -= 0.015)
        {
            g_Clock += static_cast<std::int64_t>(std::min(seconds, 0.015) * 1000000.0);
            m_Timer.Update();
            m_pModelObject->RootUpdate(m_Context);
        }
        DrawModel(Clear, true);
    }

    GameTimer m_Timer{&Clock, 1000000};
};
}

// A colour multiplier draws its texture times its colour under the light:
// over white its own colour, in proportion. Without a texture it draws over
// plain white, never over the texture of the draw before.
TEST_F(MaterialDrawTest, ColourMultiplierDrawsItsColourOverWhite)
{
    const std::string white = WriteSolidTexture("white.dds", 0xFFFFFFFFu);
    const std::string red = WriteSolidTexture("red.dds", 0xFF0000FFu);
    struct Row
    {
        const char* type;
        std::string texture;
        const char* color;
        float green, blue; // of red
    };
    const Row rows[] = {
        {"ColorMultiplierMaterial", white, "[1, 0.5, 0.25, 1]", 0.5f, 0.25f},
        {"ColorMultiplierMaterial", red, "[1, 1, 1, 1]", 0.0f, 0.0f},
        {"ColorMultiplierMaterial", "", "[1, 0.5, 0.25, 1]", 0.5f, 0.25f},
        {"SkinnedColorMultiplierMaterial", red, "[1, 1, 1, 1]", 0.0f, 0.0f},
        {"SkinnedColorMultiplierMaterial", "", "[1, 0.5, 0.25, 1]", 0.5f, 0.25f},
        {"SkinnedColorMultiplierMaterial", white, "[1, 0.5, 0.25, 1]", 0.5f, 0.25f},
    };
    int id = 1;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.type) + " " + row.texture);
        LogCapture log;
        const std::string texture = row.texture.empty() ? "" : R"(, "DiffuseMap": ")" + row.texture + "\"";
        ReadEntry("{\"id\": " + std::to_string(id) + R"(, "type": ")" + row.type + "\"" + texture + R"(, "Color": )" +
                  row.color + "}");
        const bool skinned = std::string(row.type).find("Skinned") != std::string::npos;
        PlaceModel(skinned ? SkinnedCube : Cube, id++);
        Frame();
        const std::array<int, 4> pixel = Centre();
        EXPECT_GT(pixel[0], 120);
        EXPECT_NEAR(pixel[1], pixel[0] * row.green, 3.0);
        EXPECT_NEAR(pixel[2], pixel[0] * row.blue, 3.0);
        EXPECT_FALSE(log.Contains(L"variable not found!"));
    }
}

// On the UI the model's world x and y are pixels of the 1280 x 720 screen
// from the bottom left, wherever the camera is.
TEST_F(MaterialDrawTest, ColourMultiplierOnTheUIStaysFixedToTheScreen)
{
    ReadEntry(R"({"id": 1, "type": "ColorMultiplierMaterial", "OnUI": true})");
    PlaceModel(Cube, 1);
    m_pModelObject->GetTransform()->Translate(320.0f, 180.0f, 0.0f);
    m_pModelObject->GetTransform()->Scale(100.0f, 100.0f, 100.0f);
    for (float cameraX : {0.0f, 5.0f})
    {
        SCOPED_TRACE(cameraX);
        PlaceCamera(cameraX, 3.0f, -10.0f);
        Frame();
        // A quarter in from the left, a quarter up from the bottom.
        EXPECT_FALSE(IsClear(Pixel(Size / 4, Size * 3 / 4)));
        EXPECT_TRUE(IsClear(Centre()));
        EXPECT_TRUE(IsClear(Pixel(Size / 4, Size / 4)));
    }
}

// The tint is the game colour of the model's colour changer from the frame
// after it updates; without one the material's own Color draws.
TEST_F(MaterialDrawTest, TintFollowsTheGameColourInTheNextFrame)
{
    ReadEntry(R"({"id": 1, "type": "ColorMultiplierMaterial", "Color": [0, 1, 0, 1]})");
    GameObject stateObject;
    auto* pState = new GameState();
    stateObject.AddComponent(pState);
    stateObject.RootInitialize(m_Context);
    ASSERT_EQ(GameState::GetCurrent(), pState);

    auto* pTint = new ColorChangeComponent();
    pTint->Blue = {0.0f, 0.0f, 1.0f, 1.0f};
    pTint->Red = {1.0f, 0.0f, 0.0f, 1.0f};
    ModelComponent* pModel = PlaceModel(Cube, 1, {pTint});
    pTint->Model.Set(pModel);
    DrawModel(Clear, true);
    const std::array<int, 4> own = Centre();
    EXPECT_GT(own[1], 100);
    EXPECT_EQ(own[0] + own[2], 0);

    Frame();
    const std::array<int, 4> blue = Centre();
    EXPECT_GT(blue[2], 100);
    EXPECT_EQ(blue[0] + blue[1], 0);

    pState->IsRed = true;
    Frame();
    const std::array<int, 4> red = Centre();
    EXPECT_GT(red[0], 100);
    EXPECT_EQ(red[1] + red[2], 0);

    // The changer gone, the material's colour draws again.
    m_pModelObject->RemoveComponent(pTint);
    delete pTint;
    Frame();
    EXPECT_EQ(Centre(), own);
}

// A bounce box glows while its intensity is up: brightest halfway through
// its bounce, back at rest afterwards. A model whose parameter names a
// colour changer (no box) or a box that is gone reads intensity 0.
TEST_F(MaterialDrawTest, BounceBoxGlowsWhileItsIntensityIsUp)
{
    ReadEntry(R"({"id": 1, "type": "JumpBoxMaterial", "Color": [0.5, 0.5, 0.5, 1]})");
    auto* pBox = new BoxJumpComponent();
    ModelComponent* pModel = PlaceModel(Cube, 1, {pBox});
    pBox->Model.Set(pModel);
    pBox->PostInitialize(m_Context);
    FrameAfter(0.015);
    const int rest = Brightness(Centre());
    EXPECT_GT(rest, 100);

    GameObject player;
    player.AddComponent(new CharacterComponent());
    PhysContactPairPoint contact;
    contact.normal = PhysVec3{0.0f, 1.0f, 0.0f};
    pBox->OnCollisionEnter(&player, &contact, 1);
    FrameAfter(0.075);
    EXPECT_NEAR(pBox->GetIntensity(), 0.5f, 0.01f);
    const int glowing = Brightness(Centre());
    EXPECT_GT(glowing, rest + 60);

    FrameAfter(0.1);
    EXPECT_NEAR(Brightness(Centre()), rest, 3);

    ColorChangeComponent tint;
    pModel->SetMaterialParameter(&tint);
    pBox->OnCollisionEnter(&player, &contact, 1);
    FrameAfter(0.075);
    EXPECT_NEAR(Brightness(Centre()), rest, 3) << "a colour changer is no bounce box";

    pModel->SetMaterialParameter(pBox);
    m_pModelObject->RemoveComponent(pBox);
    delete pBox;
    DrawModel(Clear, true);
    EXPECT_NEAR(Brightness(Centre()), rest, 3) << "a deleted box glows no more";
}

// The skinned cube's upper half follows bone 1: at tick 2 of "Slide" it has
// moved one unit to +x, the lower half stays. A skinned mesh without clips
// has no animator and draws in its bind pose, never in the pose of the
// skinned draw before it.
TEST_F(MaterialDrawTest, SkinnedCubeTakesThePoseOfItsClipTime)
{
    ReadEntry(R"({"id": 1, "type": "SkinnedColorMultiplierMaterial"})");
    const std::filesystem::path clipless = File("clipless.twm");
    ASSERT_TRUE(skinnedmesh::WriteSkinnedCube(clipless, {}));

    struct Look
    {
        bool upperLeft, upperRight, lower;
    };
    const auto look = [&] { return Look{!IsClear(Pixel(16, 20)), !IsClear(Pixel(60, 20)), !IsClear(Pixel(32, 50))}; };
    ModelComponent* pModel = PlaceModel(SkinnedCube, 1);
    ModelAnimator* pAnimator = pModel->GetAnimator();
    ASSERT_NE(pAnimator, nullptr);
    pAnimator->Pause();
    DrawModel(Clear, true);
    const Look rest = look();
    EXPECT_TRUE(rest.upperLeft);
    EXPECT_FALSE(rest.upperRight);
    EXPECT_TRUE(rest.lower);

    pAnimator->Play();
    pAnimator->Advance(2.0f);
    ASSERT_NEAR(pAnimator->GetBoneTransforms().at(1)._41, 1.0f, 1e-5f);
    DrawModel(Clear, true);
    const Look moved = look();
    EXPECT_FALSE(moved.upperLeft);
    EXPECT_TRUE(moved.upperRight);
    EXPECT_TRUE(moved.lower);

    pModel = PlaceModel(clipless.wstring(), 1);
    ASSERT_NE(pModel->GetMeshFilter(), nullptr);
    EXPECT_EQ(pModel->GetAnimator(), nullptr);
    DrawModel(Clear, true);
    const Look unposed = look();
    EXPECT_TRUE(unposed.upperLeft);
    EXPECT_FALSE(unposed.upperRight);
    EXPECT_TRUE(unposed.lower);
}

// Every game material draws its model (not the clear colour) with every
// variable its type names found, and no error box.
TEST_F(MaterialDrawTest, EveryMaterialDrawsWithAllItsVariables)
{
    struct Row
    {
        const char* type;
        const std::wstring& mesh;
    };
    const Row rows[] = {
        {"ColorMultiplierMaterial", Cube}, {"SkinnedColorMultiplierMaterial", SkinnedCube},
        {"EmissionMaterial", Cube},        {"JumpBoxMaterial", Cube},
        {"LaserMaterial", Cube},           {"NeonPropMaterial", Cube},
        {"TestPBRMaterial", Cube},
    };
    int id = 1;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        LogCapture log;
        ReadEntry("{\"id\": " + std::to_string(id) + R"(, "type": ")" + row.type + "\"}");
        PlaceModel(row.mesh, id++);
        Frame();
        EXPECT_FALSE(IsClear(Centre()));
        for (const std::wstring& line : log.Lines())
            EXPECT_EQ(line.find(L"variable not found!"), std::wstring::npos) << line;
        EXPECT_TRUE(log.Boxes().empty());
    }
}

TEST_F(MaterialDrawTest, EmissionGlowsInItsColour)
{
    ReadEntry(R"({"id": 1, "type": "EmissionMaterial", "Color": [0.25, 0.25, 0.5]})");
    ReadEntry(R"({"id": 2, "type": "EmissionMaterial", "Color": [0.25, 0.25, 0.5], "Emission": 0.5})");
    PlaceModel(Cube, 1);
    Frame();
    const std::array<int, 4> lit = Centre();
    PlaceModel(Cube, 2);
    Frame();
    const std::array<int, 4> glowing = Centre();
    EXPECT_GT(lit[2], lit[0]);
    // Half the colour again on top of the light.
    EXPECT_NEAR(glowing[0] - lit[0], 32, 3);
    EXPECT_NEAR(glowing[2] - lit[2], 64, 3);
}

// The beam's texture (red on the left half, green on the right) runs along
// the beam, 1.5 texture lengths a second: a third of a second later the
// other half shows.
TEST_F(MaterialDrawTest, LaserScrollsWithTheSceneTime)
{
    const std::string halves = WriteTexture("halves.dds", [](int x, int) { return x < 4 ? 0xFF0000FFu : 0xFF00FF00u; });
    ReadEntry(R"({"id": 1, "type": "LaserMaterial", "Tex": ")" + halves + "\"}");
    PlaceModel(Cube, 1);
    DrawModel(Clear, true);
    // A quarter across the face, off the beam's bright core.
    const std::array<int, 4> before = Pixel(21, 21);
    EXPECT_GT(before[0], before[1] + 100);
    FrameAfter(1.0 / 3.0);
    const std::array<int, 4> after = Pixel(21, 21);
    EXPECT_GT(after[1], after[0] + 100);
}

// The mask's red channel glows in neonColor1 and its green in neonColor2.
TEST_F(MaterialDrawTest, NeonLightsItsMaskInItsColours)
{
    const std::string mask = WriteTexture("mask.dds", [](int x, int) { return x < 4 ? 0xFF0000FFu : 0xFF00FF00u; });
    ReadEntry(R"({"id": 1, "type": "NeonPropMaterial", "DiffuseMask": ")" + mask +
              R"(", "neonColor1": [0, 0, 1], "neonColor2": [1, 0, 0]})");
    PlaceModel(Cube, 1);
    Frame();
    const std::array<int, 4> left = Pixel(18, 32);
    const std::array<int, 4> right = Pixel(46, 32);
    EXPECT_GT(left[2], left[0] + 80);
    EXPECT_GT(right[0], right[2] + 80);
}

// A texture path that does not name a texture file by the path rule (no
// such file, a directory, another kind of file, a TGA, an extension in
// capitals, the default folder) loads nothing; it is written back as read,
// and the model still draws, over plain white. One warning names each path
// that names a file or folder, and why; the default folder and the empty
// path name none and report nothing.
TEST_F(MaterialDrawTest, BadTexturePathsLeaveTheTextureNullAndTheDrawDefined)
{
    const std::string red = WriteSolidTexture("red.dds", 0xFF0000FFu);
    WriteSolidTexture("WHITE.DDS", 0xFFFFFFFFu);
    // An uncompressed 1 x 1 TGA: the texture loader reads it, the path rule
    // does not take it.
    ASSERT_TRUE(
        WriteBytes(File("white.tga"), {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 8, 255, 255, 255, 255}));
    ASSERT_TRUE(WriteBytes(File("notes.txt"), {'n', 'o'}));
    ASSERT_TRUE(std::filesystem::create_directories(File("folder.dds")));
    const std::string folder = m_Folder.string();
    const std::string extension = "does not end in .png, .jpg, .dds (letter case counts)";
    const std::pair<std::string, std::string> paths[] = {
        {folder + "/missing.dds", "not found"},
        {folder + "/folder.dds", "names a folder"},
        {folder + "/notes.txt", extension},
        {folder + "/white.tga", extension},
        {folder + "/WHITE.DDS", extension},
        {"Resources/Textures/", ""},
        {"", ""},
    };
    ReadEntry(R"({"id": 1, "type": "ColorMultiplierMaterial", "DiffuseMap": ")" + red + "\"}");
    int id = 2;
    for (const auto& [path, reason] : paths)
    {
        SCOPED_TRACE(path);
        // The red texture drawn just before must not show through.
        PlaceModel(L"Resources/Meshes/Cube.twm", 1);
        Frame();
        ASSERT_GT(Centre()[0], Centre()[1] + 100);

        LogCapture log;
        MaterialEntry& entry = ReadEntry("{\"id\": " + std::to_string(id) +
                                         R"(, "type": "ColorMultiplierMaterial", "DiffuseMap": ")" + path + "\"}");
        auto* pMaterial = dynamic_cast<ColorMultiplierMaterial*>(entry.Material);
        ASSERT_NE(pMaterial, nullptr);
        EXPECT_EQ(pMaterial->GetDiffuseTexture(), nullptr);
        EXPECT_NE(Written(entry).find("\"DiffuseMap\":\"" + path + "\""), std::string::npos) << Written(entry);
        PlaceModel(L"Resources/Meshes/Cube.twm", id++);
        Frame();
        const std::array<int, 4> plain = Centre();
        EXPECT_GT(plain[0], 120);
        EXPECT_EQ(plain[0], plain[1]);
        EXPECT_EQ(plain[1], plain[2]);
        ASSERT_EQ(log.Lines().size(), reason.empty() ? 0u : 1u);
        if (!reason.empty())
        {
            EXPECT_TRUE(log.Lines()[0].starts_with(L"[WARNING] TexturePathMember> ")) << log.Lines()[0];
            EXPECT_NE(log.Lines()[0].find(WidenBytes("\"DiffuseMap\" " + path + " " + reason)), std::wstring::npos)
                << log.Lines()[0];
        }
        EXPECT_TRUE(log.Boxes().empty());
    }
}

// Every inspector's panel draws, collapsed and expanded, on a headless
// ImGui frame.

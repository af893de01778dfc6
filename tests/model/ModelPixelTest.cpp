// A model draws a .twm cube with the textured PosNormTex3D effect: the faces
// must land on the pixels the camera's matrices predict, with the texture's
// left half on the face's left.
#include "engine/content/ContentManager.h"
#include "engine/content/MeshFilter.h"
#include "engine/content/TextureData.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/ModelDrawQueue.h"
#include "engine/scene/CameraComponent.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectVariable.h"
#include "tests/content/DdsBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDrawFixture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace
{
constexpr std::uint32_t Size = 96;

// The default textured effect with one texture variable.
class TexturedMaterial final : public Material
{
public:
    explicit TexturedMaterial(std::wstring texture, std::wstring effect = L"Resources/Effects/PosNormTex3D.fx")
        : Material(std::move(effect)), m_TexturePath(std::move(texture))
    {
    }
    int Updates = 0;
    // Each draw's model, in draw order, when given.
    std::vector<const ModelComponent*>* pDraws = nullptr;
    // The effect places vertices by the standard matrices; false keeps the
    // model from being left out of view.
    bool Placed = true;
    bool IsPlacedByWorld() const override { return Placed; }

protected:
    void LoadEffectVariables() override
    {
        m_pDiffuse = m_pEffect->GetVariableByName("gDiffuseMap")->AsShaderResource();
        m_pTexture = ContentManager::Load<TextureData>(m_TexturePath);
    }
    void UpdateEffectVariables(const SceneContext&, ModelComponent* pModelComponent) override
    {
        ++Updates;
        if (pDraws)
            pDraws->push_back(pModelComponent);
        if (m_pTexture)
            m_pDiffuse->SetResource(m_pTexture->GetShaderResourceView());
    }

private:
    std::wstring m_TexturePath;
    EffectShaderResourceVariable* m_pDiffuse = nullptr;
    TextureData* m_pTexture = nullptr;
};

// 8 x 8 RGBA8, left half red, right half green, with a 4 x 4 mip of the same.
std::wstring WriteHalvesTexture(const TempFolder& folder)
{
    DdsHeader header;
    header.Width = 8;
    header.Height = 8;
    header.MipCount = 2;
    ByteWriter w = header.Write();
    for (std::uint32_t size : {8u, 4u})
        for (std::uint32_t y = 0; y < size; ++y)
            for (std::uint32_t x = 0; x < size; ++x)
                w.U32(x < size / 2 ? 0xff0000ffu : 0xff00ff00u);
    folder.Write("halves.dds", w.Bytes());
    return (folder.Path() / "halves.dds").wstring();
}

struct PixelRect
{
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

// Where the cube's front face (z = -0.5) lands, by the camera's matrices.
PixelRect ProjectFrontFace(const CameraComponent& camera)
{
    PixelRect rect;
    const XMMATRIX viewProjection = XMLoadFloat4x4(&camera.GetViewProjection());
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
        {
            const XMVECTOR clip = XMVector4Transform(XMVectorSet(x, y, -0.5f, 1.0f), viewProjection);
            const float w = XMVectorGetW(clip);
            const float px = (XMVectorGetX(clip) / w * 0.5f + 0.5f) * Size;
            const float py = (0.5f - XMVectorGetY(clip) / w * 0.5f) * Size;
            rect.left = std::min(rect.left, px);
            rect.right = std::max(rect.right, px);
            rect.top = std::min(rect.top, py);
            rect.bottom = std::max(rect.bottom, py);
        }
    return rect;
}

class ModelPixelTest : public ModelDrawFixture
{
protected:
    ModelPixelTest() : ModelDrawFixture(Size) {}

    void DrawFrame() { DrawModel(Clear, true); }

    static constexpr std::array<float, 4> Clear = {0.0f, 0.0f, 0.25f, 1.0f};

    static bool IsBackground(const std::array<int, 4>& p) { return p[0] == 0 && p[1] == 0 && p[2] == 64; }
    // Dominant channel: near the face's edges the wrapping filter mixes in
    // a little of the texture's other side.
    static bool IsRed(const std::array<int, 4>& p) { return p[0] > 60 && p[0] > 3 * p[1] && p[2] < 20; }
    static bool IsGreen(const std::array<int, 4>& p) { return p[1] > 60 && p[1] > 3 * p[0] && p[2] < 20; }
};
}

TEST_F(ModelPixelTest, TexturedCubeLandsWhereTheCameraSays)
{
    struct Case
    {
        const char* name;
        float x, y, z;
    };
    const Case cases[] = {
        {"centred", 0, 0, -3}, {"camera right and up", 0.6f, 0.4f, -3.5f}, {"close", -0.1f, 0, -2.2f}};
    TempFolder folder;
    const std::wstring texture = WriteHalvesTexture(folder);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        m_Materials.AddMaterial(new TexturedMaterial(texture), 0);
        PlaceCamera(c.x, c.y, c.z);
        ModelComponent* pModel = AddModel(L"Resources/Meshes/Cube.twm", 0);
        ASSERT_NE(pModel->GetMeshFilter(), nullptr);
        DrawFrame();
        const PixelRect face = ProjectFrontFace(*m_pCamera);
        const float midY = 0.5f * (face.top + face.bottom);
        const float quarter = 0.25f * (face.right - face.left);
        EXPECT_TRUE(IsRed(Pixel(face.left + quarter, midY)));
        EXPECT_TRUE(IsGreen(Pixel(face.right - quarter, midY)));
        const float inset = 0.1f * (face.right - face.left);
        EXPECT_TRUE(IsRed(Pixel(face.left + inset, face.top + inset)));
        EXPECT_TRUE(IsGreen(Pixel(face.right - inset, face.bottom - inset)));
        // Just outside the face: the clear colour (only the front face is seen
        // when the camera looks straight along +z from in front of it).
        if (c.x == 0 && c.y == 0)
        {
            EXPECT_TRUE(IsBackground(Pixel(face.left - 2, midY)));
            EXPECT_TRUE(IsBackground(Pixel(face.right + 2, midY)));
            EXPECT_TRUE(IsBackground(Pixel(0.5f * (face.left + face.right), face.top - 2)));
            EXPECT_TRUE(IsBackground(Pixel(0.5f * (face.left + face.right), face.bottom + 2)));
        }
        EXPECT_TRUE(IsBackground(Pixel(1, 1)));
        EXPECT_TRUE(log.Boxes().empty());
        delete m_pModelObject;
        m_pModelObject = nullptr;
        delete m_pCameraObject;
        m_pCameraObject = nullptr;
        m_Materials.RemoveMaterial(0);
    }
}

// A material with no variables of its own, for effects written by the test.
class PlainMaterial final : public Material
{
public:
    explicit PlainMaterial(std::wstring effect) : Material(std::move(effect)) {}

protected:
    void LoadEffectVariables() override {}
    void UpdateEffectVariables(const SceneContext&, ModelComponent*) override {}
};

// An effect that declares its position and normal as float4 draws a mesh of
// three-float positions and normals: the missing w of each reads as 1, as the
// input assembler gives it (the normal's w makes the colour).
TEST_F(ModelPixelTest, FourComponentPositionFromAThreeFloatMeshDraws)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("Position4.fx", R"(
float4x4 gWorldViewProj : WORLDVIEWPROJECTION;
struct VSIn { float4 Position : POSITION; float4 Normal : NORMAL; };
struct VSOut { float4 pos : SV_POSITION; float w : TEXCOORD0; };
VSOut VS(VSIn i) { VSOut o; o.pos = mul(i.Position, gWorldViewProj); o.w = i.Normal.w; return o; }
float4 PS(VSOut i) : SV_TARGET { return float4(i.w, i.w, 0, 1); }
technique11 Default { pass P0 { SetVertexShader(CompileShader(vs_4_0, VS())); SetPixelShader(CompileShader(ps_4_0, PS())); } }
)"));
    LogCapture log;
    m_Materials.AddMaterial(new PlainMaterial((folder.Path() / "Position4.fx").wstring()), 0);
    PlaceCamera(0, 0, -3);
    ModelComponent* pModel = AddModel(L"Resources/Meshes/Cube.twm", 0);
    ASSERT_NE(pModel->GetMeshFilter(), nullptr);
    ASSERT_FALSE(pModel->GetMeshFilter()->HasElement(VertexSemantic::COLOR)); // the mesh is the usual float3 one
    DrawFrame();
    const PixelRect face = ProjectFrontFace(*m_pCamera);
    const float midX = 0.5f * (face.left + face.right), midY = 0.5f * (face.top + face.bottom);
    const float inset = 0.1f * (face.right - face.left);
    for (const auto& [x, y] :
         {std::pair{midX, midY}, {face.left + inset, face.top + inset}, {face.right - inset, face.bottom - inset}})
    {
        const auto p = Pixel(x, y);
        SCOPED_TRACE(::testing::Message() << x << ", " << y << ": " << p[0] << "," << p[1] << "," << p[2]);
        EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 0);
    }
    EXPECT_TRUE(IsBackground(Pixel(face.left - 2, midY)));
    EXPECT_TRUE(IsBackground(Pixel(face.right + 2, midY)));
    EXPECT_TRUE(log.Boxes().empty());
}

TEST_F(ModelPixelTest, DefaultTextureDraws)
{
    m_Materials.AddMaterial(new TexturedMaterial(L"Resources/Textures/Chair_Dark.dds"), 0);
    PlaceCamera(0, 0, -3);
    AddModel(L"Resources/Meshes/Cube.twm", 0);
    DrawFrame();
    const auto centre = Pixel(Size / 2.0f, Size / 2.0f);
    // Dark brown: red above blue, nothing bright.
    SCOPED_TRACE(::testing::Message() << centre[0] << "," << centre[1] << "," << centre[2] << "," << centre[3]);
    EXPECT_GT(centre[0], centre[2]);
    EXPECT_LT(centre[0], 120);
    EXPECT_FALSE(IsBackground(centre));
}

TEST_F(ModelPixelTest, MissingMaterialOrEffectSkipsTheDraw)
{
    LogCapture log;
    PlaceCamera(0, 0, -3);
    // Id never added: one lookup ERROR and one WARNING, then "No Material!".
    ModelComponent* pModel = AddModel(L"Resources/Meshes/Cube.twm", 7);
    EXPECT_EQ(log.Boxes().size(), 1u);
    EXPECT_TRUE(log.Contains(L"[WARNING] ModelComponent::UpdateMaterial > Material with ID \"7\" doesn't exist!"));
    log.Clear();
    // Drawn every frame, said once.
    for (int frame = 0; frame < 5; ++frame)
        DrawFrame();
    EXPECT_EQ(log.Lines(), std::vector<std::wstring>{L"[WARNING] ModelComponent::Draw() > No Material!\n"});
    EXPECT_TRUE(IsBackground(Pixel(Size / 2.0f, Size / 2.0f)));

    // A material whose effect file is missing: no draw, no crash.
    auto* pBroken = new TexturedMaterial(L"Resources/Textures/Chair_Dark.dds", L"Resources/Effects/Missing.fx");
    m_Materials.AddMaterial(pBroken, 3);
    pModel->SetMaterial(3);
    log.Clear();
    m_pModelObject->RootUpdate(m_Context);
    EXPECT_TRUE(log.Contains(L"ContentManager> File not found!\nPath: Resources/Effects/Missing.fx"));
    EXPECT_TRUE(pBroken->IsInitialized());
    EXPECT_FALSE(pBroken->CanDraw());
    DrawFrame();
    EXPECT_EQ(pBroken->Updates, 0);
    EXPECT_TRUE(IsBackground(Pixel(Size / 2.0f, Size / 2.0f)));
}

TEST_F(ModelPixelTest, TransparentModelDrawsInPostDraw)
{
    m_Materials.AddMaterial(new TexturedMaterial(L"Resources/Textures/Chair_Dark.dds"), 0);
    PlaceCamera(0, 0, -3);
    ModelComponent* pModel = AddModel(L"Resources/Meshes/Cube.twm", 0);
    pModel->SetTransparent(true);
    BeginFrame(Clear);
    m_pModelObject->RootDraw(m_Context);
    EXPECT_TRUE(IsBackground(Pixel(Size / 2.0f, Size / 2.0f)));
    m_pModelObject->RootPostDraw(m_Context);
    EXPECT_FALSE(IsBackground(Pixel(Size / 2.0f, Size / 2.0f)));
}

TEST_F(ModelPixelTest, SameMeshAndTextureAreLoadedOnce)
{
    MeshFilter* pMesh = ContentManager::Load<MeshFilter>(L"Resources/Meshes/Cube.twm");
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(ContentManager::Load<MeshFilter>(L"Resources/Meshes/Cube.twm"), pMesh);
    TextureData* pTexture = ContentManager::Load<TextureData>(L"Resources/Textures/Chair_Dark.dds");
    ASSERT_NE(pTexture, nullptr);
    EXPECT_EQ(ContentManager::Load<TextureData>(L"Resources/Textures/Chair_Dark.dds"), pTexture);
    EXPECT_EQ(pTexture->GetDimension().x, 256.0f);
    EXPECT_EQ(pTexture->GetDimension().y, 256.0f);
    // Extension rule: any letter case picks the decoder; none at all is refused.
    LogCapture log;
    EXPECT_EQ(ContentManager::Load<TextureData>(L"Resources/Textures/NoExtension"), nullptr);
    EXPECT_TRUE(log.Contains(
        L"TextureDataLoader::LoadContent() > Invalid File Extensions!\nPath: Resources/Textures/NoExtension"));
    log.Clear();
    EXPECT_EQ(ContentManager::Load<TextureData>(L"Resources/Meshes/Cube.DDS"), nullptr);
    EXPECT_TRUE(log.Contains(L"LoadFromDDsFile Failed!"));
    log.Clear();
    EXPECT_EQ(ContentManager::Load<TextureData>(L"Resources/Meshes/Cube.twm"), nullptr);
    EXPECT_TRUE(log.Contains(L"LoadFromWICFile Failed!"));
}

// Models the camera cannot see are left out, and only those: a cube swept
// across each edge of the view (and through the near plane, past the far
// one, turned and stretched) draws the same picture as a twin material that
// is never left out; and the cubes wholly outside issue no draw at all.
TEST_F(ModelPixelTest, CulledModelsAreOnlyThoseOffScreen)
{
    struct Pose
    {
        float x, y, z, yaw, sx, sy, sz;
    };
    std::vector<Pose> poses;
    // Camera at z -3 looking along +z, 45 degrees high, square: at z 0 the
    // view reaches 1.24 to each side; a unit cube leaves it beyond 1.74.
    for (float offset = 1.2f; offset <= 2.01f; offset += 0.05f)
    {
        poses.push_back({offset, 0, 0, 0, 1, 1, 1});
        poses.push_back({-offset, 0.3f, 0, 0, 1, 1, 1});
        poses.push_back({0.2f, offset, 0, 0, 1, 1, 1});
        poses.push_back({0, -offset, 0.5f, 0, 1, 1, 1});
        poses.push_back({offset + 0.3f, 0, 0, 45, 1, 1, 1});   // turned: its corner reaches out
        poses.push_back({0, offset + 0.6f, 0, 0, 1, 2.2f, 1}); // stretched towards the edge
    }
    // Through the near plane (0.1 ahead of the camera) and past the far one
    // (2500 away).
    for (float z = -4.0f; z <= -2.0f; z += 0.1f)
        poses.push_back({0.1f, 0, z, 0, 1, 1, 1});
    for (float z = 2494.0f; z <= 2499.0f; z += 0.5f)
        poses.push_back({0, 0, z, 0, 400, 400, 1});

    auto* pCulled = new TexturedMaterial(L"Resources/Textures/Chair_Dark.dds");
    auto* pKept = new TexturedMaterial(L"Resources/Textures/Chair_Dark.dds");
    pKept->Placed = false;
    m_Materials.AddMaterial(pCulled, 0);
    m_Materials.AddMaterial(pKept, 1);
    PlaceCamera(0, 0, -3);
    int leftOut = 0, seen = 0;
    for (const Pose& pose : poses)
    {
        SCOPED_TRACE(::testing::Message() << "cube at " << pose.x << ", " << pose.y << ", " << pose.z << " turned "
                                          << pose.yaw << " scaled " << pose.sx << ", " << pose.sy << ", " << pose.sz);
        std::vector<std::uint8_t> pictures[2];
        for (int id : {0, 1})
        {
            ModelComponent* pModel = AddModel(L"Resources/Meshes/Cube.twm", id);
            m_pModelObject->GetTransform()->Translate(pose.x, pose.y, pose.z);
            m_pModelObject->GetTransform()->Rotate(0, pose.yaw, 0);
            m_pModelObject->GetTransform()->Scale(pose.sx, pose.sy, pose.sz);
            m_pModelObject->RootUpdate(m_Context);
            ASSERT_NE(pModel->GetMeshFilter(), nullptr);
            const int updates = pCulled->Updates;
            DrawFrame();
            if (id == 0 && pCulled->Updates == updates)
                ++leftOut;
            ASSERT_EQ(GpuReadTexture(m_pContext, m_pColor, 0, 0, pictures[id]), S_OK);
        }
        EXPECT_EQ(pictures[0], pictures[1]);
        bool drawn = false;
        for (std::size_t i = 0; i + 3 < pictures[1].size(); i += 4)
            drawn =
                drawn || !IsBackground({pictures[1][i], pictures[1][i + 1], pictures[1][i + 2], pictures[1][i + 3]});
        seen += drawn ? 1 : 0;
    }
    // The sweep covers both kinds.
    EXPECT_GT(leftOut, 20);
    EXPECT_GT(seen, 20);
}

// Opaque draws held back by the queue are drawn nearest first, the model
// around the camera last, and a blended draw still comes after what the tree
// drew before it: the picture is the tree order's, pixel for pixel.
TEST_F(ModelPixelTest, QueuedDrawsKeepThePictureNearestFirstAndTheDomeLast)
{
    TempFolder folder;
    // The default effect, blended by alpha.
    std::ifstream in("Resources/Effects/PosNormTex3D.fx");
    std::string effect((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string opaque = "BlendEnable[0] = FALSE;";
    ASSERT_NE(effect.find(opaque), std::string::npos);
    effect.replace(effect.find(opaque), opaque.size(),
                   "BlendEnable[0] = TRUE; SrcBlend = SRC_ALPHA; DestBlend = INV_SRC_ALPHA;");
    effect.replace(effect.find("diffuse.a);"), 11, "0.5f);");
    ASSERT_TRUE(folder.Write("Blended.fx", effect));
    std::vector<const ModelComponent*> draws;
    auto* pOpaque = new TexturedMaterial(L"Resources/Textures/Chair_Dark.dds");
    auto* pHalves = new TexturedMaterial(WriteHalvesTexture(folder));
    auto* pBlended = new TexturedMaterial(WriteHalvesTexture(folder), (folder.Path() / "Blended.fx").wstring());
    for (TexturedMaterial* pMaterial : {pOpaque, pHalves, pBlended})
        pMaterial->pDraws = &draws;
    m_Materials.AddMaterial(pOpaque, 0);
    m_Materials.AddMaterial(pHalves, 1);
    m_Materials.AddMaterial(pBlended, 2);
    PlaceCamera(0, 0, -3);

    // In the tree's order: a dome round the camera, a far cube, a near one,
    // a blended one between them, and one more in the middle.
    struct Part
    {
        const wchar_t* Mesh;
        int Material;
        float X, Z, Scale;
    };
    const Part parts[] = {{L"Resources/Meshes/SkyDome.twm", 0, 0, 0, 40},
                          {L"Resources/Meshes/Cube.twm", 1, 0.3f, 4, 2},
                          {L"Resources/Meshes/Cube.twm", 0, -0.2f, 0, 1},
                          {L"Resources/Meshes/Cube.twm", 2, 0.5f, 1, 1},
                          {L"Resources/Meshes/Cube.twm", 1, -0.6f, 1.5f, 1}};
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<const ModelComponent*> models;
    for (const Part& part : parts)
    {
        objects.push_back(std::make_unique<GameObject>());
        auto* pModel = new ModelComponent(part.Mesh);
        pModel->SetMaterial(part.Material);
        objects.back()->AddComponent(pModel);
        objects.back()->GetTransform()->Translate(part.X, 0, part.Z);
        objects.back()->GetTransform()->Scale(part.Scale, part.Scale, part.Scale);
        objects.back()->RootInitialize(m_Context);
        objects.back()->RootPostInitialize(m_Context);
        objects.back()->RootUpdate(m_Context);
        models.push_back(pModel);
    }
    EXPECT_TRUE(pOpaque->IsOrderFree());
    EXPECT_FALSE(pBlended->IsOrderFree());

    std::vector<std::uint8_t> pictures[2];
    ModelDrawQueue queue;
    for (ModelDrawQueue* pQueue : {static_cast<ModelDrawQueue*>(nullptr), &queue})
    {
        m_Context.pModelDrawQueue = pQueue;
        draws.clear();
        BeginFrame(Clear);
        for (const auto& pObject : objects)
            pObject->RootDraw(m_Context);
        if (pQueue)
            pQueue->Flush(m_Context);
        ASSERT_EQ(GpuReadTexture(m_pContext, m_pColor, 0, 0, pictures[pQueue ? 1 : 0]), S_OK);
    }
    m_Context.pModelDrawQueue = nullptr;
    EXPECT_EQ(queue.GetSize(), 0u);
    EXPECT_EQ(draws, (std::vector<const ModelComponent*>{models[2], models[1], models[0], models[3], models[4]}));
    EXPECT_EQ(pictures[0], pictures[1]);
    // Every part shows somewhere: the dome's texture behind the cubes too.
    std::size_t background = 0;
    for (std::size_t i = 0; i + 3 < pictures[1].size(); i += 4)
        background += IsBackground({pictures[1][i], pictures[1][i + 1], pictures[1][i + 2], 255}) ? 1 : 0;
    EXPECT_EQ(background, 0u);
}

/*
 * Tests the material registry, material start-up, missing-mesh handling in models, and the content
 * manager's list of loaders. CountingMaterial records each destructor run in a shared list and
 * counts loads and updates. Tests use these to check who owns and deletes a material, and whether
 * effect setup ran at all. LogCapture collects log lines and message boxes, so each test can
 * assert the exact warnings produced.
 */
#include "engine/content/ContentManager.h"
#include "engine/content/EffectLoader.h"
#include "engine/content/MeshFilter.h"
#include "engine/content/SpriteFont.h"
#include "engine/content/TextureData.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MaterialManager.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/SceneContext.h"
#include "platform/effects/Effect.h"
#include "platform/physics/PhysConvexMesh.h"
#include "platform/physics/PhysTriangleMesh.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// Function-local static, so deletions from every material in the process build up here until a
// test clears them.
std::vector<int>& DeletedIds()
{
    static std::vector<int> ids;
    return ids;
}

class CountingMaterial final : public Material
{
public:
    CountingMaterial(std::wstring effect, int id = 0) : Material(std::move(effect)), m_Id(id) {}
    // Records the id on destruction, so the tests can tell which materials the manager deleted and
    // in what order.
    ~CountingMaterial() override { DeletedIds().push_back(m_Id); }
    int Loads = 0;
    int Updates = 0;

protected:
    // Counts effect setup calls; these stay at zero when the material never initializes.
    void LoadEffectVariables() override { ++Loads; }
    void UpdateEffectVariables(const SceneContext&, ModelComponent*) override { ++Updates; }

private:
    int m_Id;
};
}

TEST(MaterialManager, AddGetRemove)
{
    // Clears ids left over from other tests, because the list is shared for the whole process.
    DeletedIds().clear();
    LogCapture log;
    {
        MaterialManager manager;
        auto* pFirst = new CountingMaterial(L"a.fx", 1);
        auto* pSecond = new CountingMaterial(L"b.fx", 2);
        EXPECT_TRUE(manager.AddMaterial(pFirst, 5));
        EXPECT_TRUE(log.Lines().empty());
        // A taken id is refused: the stored material stays (a model may be
        // drawing with it) and the refused one is still the caller's.
        EXPECT_FALSE(manager.AddMaterial(pSecond, 5));
        // A null material is refused in the same way as a taken id.
        EXPECT_FALSE(manager.AddMaterial(nullptr, 5));
        EXPECT_EQ(manager.GetMaterial(5), pFirst);
        EXPECT_TRUE(log.Contains(L"[WARNING] MaterialManager::AddMaterial() > Material with ID 5 already exists!"));
        EXPECT_TRUE(DeletedIds().empty());
        // The refused material still belongs to the test, so it deletes it here; this records id
        // 2.
        delete pSecond;
        log.Clear();

        // A missing id returns null and raises one message box.
        EXPECT_EQ(manager.GetMaterial(9), nullptr);
        EXPECT_EQ(manager.GetMaterialCount(), 1u); // the lookup added nothing
        ASSERT_EQ(log.Boxes().size(), 1u);
        EXPECT_EQ(log.Boxes()[0], L"MaterialManager::GetMaterial() > Material with ID 9 not found!");
        log.Clear();
        manager.RemoveMaterial(9);
        EXPECT_TRUE(log.Contains(L"[WARNING] MaterialManager::RemoveMaterial() > Material with ID 9 not found!"));

        // Fills ids 3, -1 and 4; the null entry is refused, as shown above.
        manager.AddMaterial(new CountingMaterial(L"c.fx", 30), 3);
        manager.AddMaterial(new CountingMaterial(L"d.fx", 10), -1);
        manager.AddMaterial(nullptr, 0);
        manager.AddMaterial(new CountingMaterial(L"e.fx", 40), 4);
        // Removing id 4 deletes its material, which records 40.
        manager.RemoveMaterial(4);
        EXPECT_EQ(DeletedIds(), (std::vector<int>{2, 40}));
        DeletedIds().clear();
    }
    // Ascending id order: -1, 0 (null), 3, 5.
    EXPECT_EQ(DeletedIds(), (std::vector<int>{10, 30, 1}));
}

TEST(Material, OnlyFxFilesInitialise)
{
    LogCapture log;
    SceneContext context;
    for (const wchar_t* path : {L"Resources/Effects/NoExtension", L"Resources/Effects/PosNormTex3D.FX",
                                L"Resources/Effects/PosNormTex3D.fxc"})
    {
        // None of these paths ends in a lowercase ".fx": one has no extension, one is upper case,
        // one is ".fxc". Each is expected to stay uninitialized without writing any log.
        CountingMaterial material(path);
        material.Initialize(context);
        EXPECT_FALSE(material.IsInitialized()) << path;
        EXPECT_FALSE(material.CanDraw());
        // Setting variables on an uninitialized material must call neither hook.
        material.SetEffectVariables(context, nullptr);
        EXPECT_EQ(material.Loads, 0);
        EXPECT_EQ(material.Updates, 0);
    }
    EXPECT_TRUE(log.Lines().empty());
}

// A missing mesh leaves the model without one, and a warning names the path;
// a model without any path says nothing.
TEST(ModelComponent, MissingMeshIsNamedAndIgnored)
{
    LogCapture log;
    SceneContext context;
    ModelComponent model(L"Resources/Meshes/Missing.twm");
    model.Initialize(context);
    EXPECT_EQ(model.GetMeshFilter(), nullptr);
    // A folder path is not a mesh file, so it gets the same warning.
    model.SetMesh(context, L"Resources/Meshes");
    EXPECT_EQ(model.GetMeshFilter(), nullptr);
    model.Draw(context);
    model.Update(context);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::wstring>{
                  L"[WARNING] ModelComponent::SetMesh() > Mesh file not found: Resources/Meshes/Missing.twm\n",
                  L"[WARNING] ModelComponent::SetMesh() > Mesh file not found: Resources/Meshes\n"}));
    EXPECT_TRUE(log.Boxes().empty());
    log.Clear();
    // An empty path skips the lookup, so no warning is written.
    ModelComponent none(L"");
    none.Initialize(context);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ContentManagerStandard, LoadersInTheirOrder)
{
    ContentManager::Initialize(nullptr);
    // Repeating Initialize must not add the loaders a second time.
    ContentManager::Initialize(nullptr); // a second call adds nothing
    const std::vector<const std::type_info*> expected = {&typeid(Effect),         &typeid(MeshFilter),
                                                         &typeid(TextureData),    &typeid(PhysTriangleMesh),
                                                         &typeid(PhysConvexMesh), &typeid(SpriteFont)};
    const auto& loaders = ContentManager::GetLoaders();
    ASSERT_EQ(loaders.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(loaders[i]->GetType() == *expected[i]) << i;
    // Release is expected to empty the list, leaving a count of zero.
    ContentManager::Release();
    EXPECT_EQ(ContentManager::GetLoaderCount(), 0u);
}

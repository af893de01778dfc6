/*
 * Checks that physics components read from a scene file get the expected geometry, filter data,
 * materials and controller values. It also checks that writing an object back emits each
 * component's members in a fixed order, and that reloading a scene reuses existing materials. The
 * fixture initialises the PhysxManager singleton before each test and destroys it afterwards, so
 * every test starts with a fresh manager. Scenes load through SceneRun, which also steps real
 * physics frames.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ControllerComponent.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysxManager.h"
#include "engine/physics/RigidBodyComponent.h"
#include "platform/physics/PhysGeometry.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace filescenetest;

namespace
{
class PhysicsInspectors : public ::testing::Test
{
protected:
    // Because the manager is torn down in TearDown, material counts in one test never carry into
    // the next; the third test's expected count of 2 depends on this.
    void SetUp() override { PhysxManager::GetInstance()->Init(); }
    void TearDown() override { PhysxManager::DestroyInstance(); }
};
}

// Read from a file, run with real physics steps.
TEST_F(PhysicsInspectors, SceneFileBodiesCollidersAndControllers)
{
    // The capture is created before the scene loads so it records the warning logged while the
    // Flat object's collider is read.
    LogCapture log;
    SceneRun run("tests/data/scenes/physics.json");

    auto* pBox = run.Root(L"Box")->GetComponent<BoxCollider>();
    ASSERT_NE(pBox, nullptr);
    ASSERT_NE(pBox->GetGeometry(), nullptr);
    EXPECT_FLOAT_EQ(pBox->GetGeometry()->halfExtents.x, 1.0f);
    EXPECT_FLOAT_EQ(pBox->GetGeometry()->halfExtents.y, 2.0f);
    EXPECT_FLOAT_EQ(pBox->GetGeometry()->halfExtents.z, 3.0f);
    EXPECT_TRUE(pBox->IsAttached());
    EXPECT_NE(pBox->GetMaterial(), nullptr);
    auto* pBody = run.Root(L"Box")->GetComponent<RigidBodyComponent>();
    EXPECT_EQ(pBody->GetFilterData().word1, 4u);
    EXPECT_EQ(pBody->GetFilterData().word0, 1u);

    // A flat box is refused, not handed on.
    EXPECT_TRUE(log.Contains(L"boxSize must be positive"));
    // The rejected box ends up with no geometry at all, not a degenerate one.
    EXPECT_EQ(run.Root(L"Flat")->GetComponent<BoxCollider>()->GetGeometry(), nullptr);

    auto* pMesh = run.Root(L"Mesh")->GetComponent<MeshCollider>();
    ASSERT_NE(pMesh->GetGeometry(), nullptr);
    // This mesh collider's geometry comes out as a box of half extent 0.01 rather than a mesh.
    EXPECT_EQ(pMesh->GetGeometry()->type, PhysGeometryType::Box);
    EXPECT_FLOAT_EQ(pMesh->GetGeometry()->halfExtents.x, 0.01f);
    EXPECT_TRUE(pMesh->IsTrigger());

    auto* pController = run.Root(L"Player")->GetComponent<ControllerComponent>();
    ASSERT_NE(pController, nullptr);
    EXPECT_FLOAT_EQ(pController->GetRadius(), 0.3f);
    EXPECT_FLOAT_EQ(pController->GetHeight(), 2.0f);
    EXPECT_EQ(pController->GetName(), L"Hero");

    // "constraints": 40 locks x and z: the box falls straight onto the ground.
    run.Frame(120);
    // The y tolerance of 0.1 allows for settling after 120 frames; x and z must stay at 0 within
    // 1e-3 because of the locks.
    const XMFLOAT3 position = pBody->GetPosition();
    EXPECT_NEAR(position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(position.z, 0.0f, 1e-3f);
    EXPECT_NEAR(position.y, 2.0f, 0.1f);

    // Reloads run clean (colliders re-made, nothing touches the old ones).
    EXPECT_TRUE(run.Scene().LoadSceneNow(L"tests/data/scenes/physics.json"));
    // Stepping after the reload exercises the new colliders in the physics step.
    run.Frame(5);
}

TEST_F(PhysicsInspectors, WritesTheirMembersInOrder)
{
    SceneRun run("tests/data/scenes/simple.json");
    FileScene& scene = run.Scene();
    // Controller is given as {}, so the Radius of 0.3 checked below is the value written when
    // nothing is read.
    const ReadObject read(scene, R"({"RigidBody": {"constraints": 8}, "BoxCollider": {"boxSize": [2, 2, 2]},
                                    "MeshCollider": {"collPath": "nowhere.twpt"}, "Controller": {}})",
                          0.0f, false);
    const rapidjson::Document written = Written(scene, read.pObject);
    const rapidjson::Value& object = written["GameObject"];
    const auto members = [&](const char* key)
    {
        std::string keys;
        // Joins member names, each followed by a space; a BoxCollider gives "id editorOnly
        // isTrigger boxSize ".
        for (auto it = object[key].MemberBegin(); it != object[key].MemberEnd(); ++it)
            keys += std::string(it->name.GetString()) + " ";
        return keys;
    };
    EXPECT_EQ(members("RigidBody"), "id editorOnly isStatic isKinematic collisionGroup ignoreGroup constraints ");
    EXPECT_EQ(members("BoxCollider"), "id editorOnly isTrigger boxSize ");
    EXPECT_EQ(members("MeshCollider"), "id editorOnly isTrigger collPath ");
    EXPECT_EQ(members("Controller"), "id editorOnly StepOffset Radius Height Name collisionGroup ignoreGroup ");
    EXPECT_EQ(object["RigidBody"]["constraints"].GetUint(), 8u);
    EXPECT_STREQ(object["MeshCollider"]["collPath"].GetString(), "nowhere.twpt");
    EXPECT_FLOAT_EQ(object["Controller"]["Radius"].GetFloat(), 0.3f);
    // The object built by ReadObject is deleted explicitly before the run ends.
    scene.DeleteGameObject(read.pObject);
}

// Every read asks the manager for its material; reloads must not add more.
TEST_F(PhysicsInspectors, ReloadsShareTheirMaterials)
{
    LogCapture log;
    SceneRun run("tests/data/scenes/physics.json");
    PhysxManager* pManager = PhysxManager::GetInstance();
    const std::size_t count = pManager->GetMaterialCount();
    EXPECT_EQ(count, 2u) << "one collider material and one controller material";
    const PhysMaterial* pBoxMaterial = run.Root(L"Box")->GetComponent<BoxCollider>()->GetMaterial();
    for (int reload = 0; reload < 3; ++reload)
    {
        ASSERT_TRUE(run.Scene().LoadSceneNow(L"tests/data/scenes/physics.json"));
        run.Frame(2);
    }
    EXPECT_EQ(pManager->GetMaterialCount(), count);
    // The same pointer after three reloads shows that a read with equal values gets the existing
    // material back.
    EXPECT_EQ(run.Root(L"Box")->GetComponent<BoxCollider>()->GetMaterial(), pBoxMaterial);

    // Other values still get a material of their own.
    const PhysMaterial* pOther = pManager->CreateMaterial(0.4f, 0.2f, 0.5f);
    EXPECT_NE(pOther, pBoxMaterial);
    // Identical values return the same pointer again, so the count rises by exactly one.
    EXPECT_EQ(pManager->CreateMaterial(0.4f, 0.2f, 0.5f), pOther);
    EXPECT_EQ(pManager->GetMaterialCount(), count + 1);
}

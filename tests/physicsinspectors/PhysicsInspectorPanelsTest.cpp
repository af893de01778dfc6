/*
 * Tests the physics editor panels against a live scene. Each test loads a scene through SceneRun,
 * reads objects with rigid bodies, colliders or controllers, and drives their inspectors through a
 * headless ImGui. It then checks both the live physics objects and what the scene writes back. The
 * fixture starts the physics manager, registers a triangle-mesh loader that counts its reads, and
 * writes a floor mesh file; the counter shows whether a mesh was read again or reused.
 */
#include "engine/content/ContentManager.h"
#include "engine/content/PxTriangleMeshLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ControllerComponent.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysxManager.h"
#include "engine/physics/RigidBodyComponent.h"
#include "game/editor/ControllerComponentEditor.h"
#include "game/editor/MeshColliderEditor.h"
#include "game/editor/RigidBodyComponentEditor.h"
#include "platform/physics/PhysD6Joint.h"
#include "platform/physics/PhysGeometry.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysShape.h"
#include "platform/physics/PhysTriangleMesh.h"
#include "platform/physics/TwptFile.h"
#include "platform/strings/WideString.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace filescenetest;

namespace
{
// The triangle-mesh loader, counting the files it reads.
class CountingTriangleMeshLoader final : public PxTriangleMeshLoader
{
public:
    // Reset in SetUp and per case; a mesh handed out again without a call to Create leaves it
    // unchanged.
    static inline int Reads = 0;

protected:
    // Called for each mesh read from a file: counts it, then lets the base loader build the mesh.
    std::unique_ptr<PhysTriangleMesh> Create(const std::wstring& path) override
    {
        ++Reads;
        return PxTriangleMeshLoader::Create(path);
    }
};

// A 10 x 10 floor at height 0.
std::vector<std::uint8_t> Floor()
{
    // The four corners of a 10 x 10 square at y = 0, triangulated as 0 2 1 and 1 2 3.
    return TwptFile::Write({-5, 0, -5, 5, 0, -5, -5, 0, 5, 5, 0, 5}, {0, 2, 1, 1, 2, 3});
}

class PhysicsPanels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PhysxManager::GetInstance()->Init();
        CountingTriangleMeshLoader::Reads = 0;
        // A fresh loader in each test, with its counter already reset.
        ContentManager::AddLoader(new CountingTriangleMeshLoader);
        ASSERT_TRUE(m_Folder.Write("floor.twpt", Floor()));
        m_Floor = m_Folder.File("floor.twpt");
    }
    void TearDown() override
    {
        // The content is released while the physics manager still exists, before DestroyInstance.
        ContentManager::Release();
        PhysxManager::DestroyInstance();
    }

    TempFolder m_Folder;
    std::string m_Floor;
};

// A group field's arrow has the same id in every frame, in the field's
// scope (the mask's address): a press and its release reach it.
void PressGroupButton(HeadlessImGui& gui, const unsigned int& mask, const char* button,
                      const HeadlessImGui::DrawFunction& draw)
{
    // Pushing the mask's address rebuilds the field's ID scope, so IdInWindow yields the same ids
    // the editor draws.
    const auto field = [&] { ImGui::PushID(static_cast<const void*>(&mask)); };
    // The group's buttons are found only while its list is open; otherwise the arrow is clicked
    // first to open it.
    if (!gui.Locate(gui.IdInWindow(button, field), draw))
    {
        ASSERT_TRUE(gui.Click(gui.IdInWindow("arrow", field), draw)) << "the field's arrow";
    }
    ASSERT_TRUE(gui.Click(gui.IdInWindow(button, field), draw)) << button;
}
}

// One floor mesh under many colliders: read once, shared by every shape and
// every reload, and kept until the last shape is gone after the content.
TEST_F(PhysicsPanels, ManyMeshCollidersOnOnePathShareOneLoadedMesh)
{
    constexpr int Floors = 12;
    std::string objects;
    for (int i = 0; i < Floors; ++i)
    {
        const std::string n = std::to_string(i);
        // Each floor is static and 20 units further along x, with its own body and collider ids
        // (100 + i, 200 + i) but the same collPath.
        objects += "\"f" + n + "\": {\"name\": \"Floor" + n + "\", \"Transform\": {\"position\": [" +
                   std::to_string(i * 20) + ", 0, 0]}, \"RigidBody\": {\"id\": " + std::to_string(100 + i) +
                   ", \"isStatic\": true}, \"MeshCollider\": {\"id\": " + std::to_string(200 + i) +
                   ", \"collPath\": \"" + m_Floor + "\"}},";
    }
    // Every floor entry ends with a comma, so the box entry must come last to keep the JSON valid.
    objects += R"("b": {"name": "Box", "Transform": {"position": [0, 3, 0]}, "RigidBody": {"id": 1},
                        "BoxCollider": {"id": 2}})";
    ASSERT_TRUE(m_Folder.Write("floors.json", R"({"Materials": {}, "GameObjects": {)" + objects + "}}"));
    const std::string level = m_Folder.File("floors.json");

    // Watches the shared mesh without keeping it alive, so its lifetime can be checked after the
    // scene is gone.
    std::weak_ptr<PhysTriangleMesh> mesh;
    {
        LogCapture log;
        SceneRun run(level);
        const auto meshes = [&]
        {
            // A set of pointers: twelve colliders sharing one mesh collapse to a single entry.
            std::set<const PhysTriangleMesh*> found;
            for (int i = 0; i < Floors; ++i)
            {
                auto* pCollider = run.Root(L"Floor" + std::to_wstring(i))->GetComponent<MeshCollider>();
                EXPECT_NE(pCollider->GetShape(), nullptr);
                EXPECT_EQ(pCollider->GetGeometry()->type, PhysGeometryType::TriangleMesh);
                found.insert(pCollider->GetGeometry()->triangleMesh.get());
            }
            return found;
        };
        const std::set<const PhysTriangleMesh*> first = meshes();
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(CountingTriangleMeshLoader::Reads, 1);
        mesh = run.Root(L"Floor0")->GetComponent<MeshCollider>()->GetGeometry()->triangleMesh;

        // Two full reloads must reuse the same mesh: same pointer, still only one read.
        for (int reload = 0; reload < 2; ++reload)
            ASSERT_TRUE(run.Scene().LoadSceneNow(WidenBytes(level)));
        EXPECT_EQ(meshes(), first);
        EXPECT_EQ(CountingTriangleMeshLoader::Reads, 1);

        // The content goes first at shutdown; the shapes still hold the mesh.
        ContentManager::Release();
        EXPECT_FALSE(mesh.expired());
        run.Frame(90);
        // The box starting at y = 3 over floor 0 falls and rests with its centre about 0.5 above
        // the floor.
        EXPECT_NEAR(run.Root(L"Box")->GetTransform()->GetWorldPosition().y, 0.5f, 0.1f) << "resting on the floor";
        EXPECT_TRUE(log.Boxes().empty());
    }
    // Leaving the block destroys the SceneRun and its shapes, the last owners of the mesh.
    EXPECT_TRUE(mesh.expired()) << "freed with the last shape";
}

TEST_F(PhysicsPanels, MeshPathsThatNameNoMeshKeepThePlaceholderAndWarn)
{
    // Valid TWPT bytes under the .obj extension, so only the extension makes the path unusable.
    ASSERT_TRUE(m_Folder.Write("floor.obj", Floor()));
    std::vector<std::uint8_t> damaged = Floor();
    // Dropping the last five bytes leaves a file whose size no longer matches its header.
    damaged.resize(damaged.size() - 5);
    ASSERT_TRUE(m_Folder.Write("damaged.twpt", damaged));
    std::filesystem::create_directories(m_Folder.Path() / "folder.twpt");
    const std::string folder = m_Folder.Path().string() + "/";
    struct Case
    {
        const char* what;
        std::string collPath; // empty: no "collPath" member
        std::string warned;
        // Expected calls to Create: only the damaged file reaches the loader; missing files, wrong
        // extensions and folders are refused before it.
        int reads;
    };
    const Case cases[] = {
        {"missing", folder + "absent.twpt", folder + "absent.twpt", 0},
        {"wrong extension", folder + "floor.obj", folder + "floor.obj", 0},
        {"folder", folder + "folder.twpt", folder + "folder.twpt", 0},
        {"damaged", folder + "damaged.twpt", folder + "damaged.twpt", 1},
        {"absent member", "", "Resources/Meshes/", 0},
    };
    SceneRun run("tests/data/scenes/simple.json");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CountingTriangleMeshLoader::Reads = 0;
        LogCapture log;
        // An empty collPath leaves the MeshCollider object with no members at all.
        const std::string member = c.collPath.empty() ? "" : R"("collPath": ")" + c.collPath + "\"";
        const ReadObject read(run.Scene(), R"({"RigidBody": {"isStatic": true}, "MeshCollider": {)" + member + "}}");
        auto* pCollider = read.pObject->GetComponent<MeshCollider>();
        ASSERT_NE(pCollider->GetGeometry(), nullptr);
        EXPECT_EQ(pCollider->GetGeometry()->type, PhysGeometryType::Box);
        // The placeholder is a thin box, half height 0.01.
        EXPECT_FLOAT_EQ(pCollider->GetGeometry()->halfExtents.y, 0.01f);
        EXPECT_NE(pCollider->GetShape(), nullptr) << "the placeholder is a shape";
        EXPECT_TRUE(read.Inspector<MeshColliderEditor>("MeshCollider")->IsInvalidPath());
        EXPECT_TRUE(log.Contains(L"[MeshColliderEditor]"));
        EXPECT_TRUE(log.Contains(WidenBytes(c.warned)));
        EXPECT_EQ(CountingTriangleMeshLoader::Reads, c.reads);
        // Written as it was read: the file keeps its path.
        EXPECT_EQ(Written(run.Scene(), read.pObject)["GameObject"]["MeshCollider"]["collPath"].GetString(), c.collPath);
        // Removes this case's object before the next case reads its own.
        run.Scene().DeleteGameObject(read.pObject);
    }
}

// The path box takes a typed path that names a mesh, also after a bad one
// was read, and replaces the live shape's geometry; a damaged file changes
// nothing.
TEST_F(PhysicsPanels, MeshColliderPathBoxLoadsATypedMesh)
{
    // A file holding only the four characters TWPT and nothing after them.
    ASSERT_TRUE(m_Folder.Write("damaged.twpt", std::string("TWPT")));
    const std::string damaged = m_Folder.File("damaged.twpt");
    SceneRun run("tests/data/scenes/simple.json");
    LogCapture log;
    const ReadObject read(run.Scene(),
                          R"({"RigidBody": {"isStatic": true}, "MeshCollider": {"collPath": "nowhere.twpt"}})");
    auto* pEditor = read.Inspector<MeshColliderEditor>("MeshCollider");
    auto* pCollider = read.pObject->GetComponent<MeshCollider>();
    ASSERT_TRUE(pEditor->IsInvalidPath());
    HeadlessImGui gui;
    const auto draw = [&] { pEditor->DrawContents(); };

    log.Clear();
    // A damaged path updates the edit text but keeps the placeholder box and logs that no mesh was
    // loaded.
    ASSERT_TRUE(gui.TypeInto(gui.IdInWindow("Collider"), damaged, draw));
    EXPECT_EQ(pEditor->GetEditPath(), WidenBytes(damaged));
    EXPECT_EQ(pCollider->GetGeometry()->type, PhysGeometryType::Box);
    EXPECT_TRUE(log.Contains(L"No triangle mesh could be loaded from " + WidenBytes(damaged)));

    // A valid path clears the invalid flag and puts the mesh on the collider and on the existing
    // shape.
    ASSERT_TRUE(gui.TypeInto(gui.IdInWindow("Collider"), m_Floor, draw));
    EXPECT_FALSE(pEditor->IsInvalidPath());
    EXPECT_EQ(pEditor->GetLoadedPath(), WidenBytes(m_Floor));
    EXPECT_EQ(pCollider->GetGeometry()->type, PhysGeometryType::TriangleMesh);
    ASSERT_NE(pCollider->GetShape(), nullptr);
    EXPECT_EQ(pCollider->GetShape()->GetGeometry().type, PhysGeometryType::TriangleMesh);
    EXPECT_EQ(Written(run.Scene(), read.pObject)["GameObject"]["MeshCollider"]["collPath"].GetString(), m_Floor);
}

// Update once turns the body kinematic on a new actor: neither a dynamic
// nor a static body moves while previewed, and the file keeps its flags.
TEST_F(PhysicsPanels, RigidBodyPreviewIsKinematicOnce)
{
    struct Case
    {
        const char* body;
        bool isStatic;
    };
    // A dynamic body with constraints 8 and a static body; both must turn kinematic once
    // previewed.
    for (const Case& c : {Case{R"({"constraints": 8})", false}, Case{R"({"isStatic": true})", true}})
    {
        SCOPED_TRACE(c.body);
        SceneRun run("tests/data/scenes/physics.json");
        const ReadObject read(run.Scene(), std::string(R"({"RigidBody": )") + c.body + R"(, "BoxCollider": {}})", 6.0f);
        auto* pBody = read.pObject->GetComponent<RigidBodyComponent>();
        auto* pEditor = read.Inspector<RigidBodyComponentEditor>("RigidBody");
        ASSERT_NE(pBody->GetActor(), nullptr);
        EXPECT_EQ(pBody->GetActor()->IsStatic(), c.isStatic);

        // After the first Update the body's actor is dynamic and kinematic, and the box collider's
        // shape is its only shape.
        pEditor->Update(run.Scene().GetSceneContext());
        PhysRigidActor* pActor = pBody->GetActor();
        ASSERT_NE(pActor, nullptr);
        EXPECT_FALSE(pActor->IsStatic());
        EXPECT_TRUE(pActor->IsKinematic());
        ASSERT_EQ(pActor->GetNbShapes(), 1u);
        EXPECT_EQ(pActor->GetShapes()[0], read.pObject->GetComponent<BoxCollider>()->GetShape());
        // Only the dynamic case has constraints, 8, so only it gets a joint back on the new actor.
        EXPECT_EQ(pBody->GetJoint() != nullptr, !c.isStatic) << "the locked axes come back on the new actor";

        run.Frame(60);
        // A kinematic actor is not moved over 60 frames, so the object keeps the height it was
        // read at, 6.
        EXPECT_FLOAT_EQ(read.pObject->GetTransform()->GetWorldPosition().y, 6.0f);
        // Only the first update: what the body is set to later stays.
        pBody->SetKinematic(false);
        pEditor->Update(run.Scene().GetSceneContext());
        EXPECT_FALSE(pBody->IsKinematic());
        EXPECT_TRUE(pBody->GetActor()->IsKinematic());

        const rapidjson::Document written = Written(run.Scene(), read.pObject);
        // The preview changes only the live actor; the file keeps isStatic as read and isKinematic
        // false.
        EXPECT_EQ(written["GameObject"]["RigidBody"]["isStatic"].GetBool(), c.isStatic);
        EXPECT_FALSE(written["GameObject"]["RigidBody"]["isKinematic"].GetBool());
    }
}

TEST_F(PhysicsPanels, RigidBodyGroupsAndConstraintsReachTheLiveBody)
{
    SceneRun run("tests/data/scenes/physics.json");
    const ReadObject read(run.Scene(), R"({"RigidBody": {"ignoreGroup": 16}, "BoxCollider": {}})", 6.0f);
    auto* pBody = read.pObject->GetComponent<RigidBodyComponent>();
    auto* pEditor = read.Inspector<RigidBodyComponentEditor>("RigidBody");
    PhysShape* pShape = read.pObject->GetComponent<BoxCollider>()->GetShape();
    ASSERT_NE(pShape, nullptr);
    HeadlessImGui gui;
    const auto draw = [&] { pEditor->DrawContents(); };

    // Opens the constraints section, then locks translation X and rotation Z.
    ASSERT_TRUE(gui.Click(gui.IdInWindow("constraints"), draw));
    ASSERT_TRUE(gui.Click(gui.IdInWindow("X"), draw));
    ASSERT_TRUE(gui.Click(gui.IdInWindow("Z##rot"), draw));
    // 12 = 8 for X plus 4 for rotation Z, which the joint shows as its Swing2 axis.
    EXPECT_EQ(pBody->GetPendingConstraints(), 12u);
    ASSERT_NE(pBody->GetJoint(), nullptr);
    EXPECT_EQ(pBody->GetJoint()->GetMotion(PhysD6Axis::X), PhysD6Motion::Locked);
    EXPECT_EQ(pBody->GetJoint()->GetMotion(PhysD6Axis::Swing2), PhysD6Motion::Locked);
    ASSERT_TRUE(gui.Click(gui.IdInWindow("X"), draw));
    // Clicking X again unlocks it; 12 - 8 leaves 4, the value written below.
    EXPECT_EQ(pBody->GetJoint()->GetMotion(PhysD6Axis::X), PhysD6Motion::Free);

    PressGroupButton(gui, pEditor->GetGroup(), "Blue", draw);
    PressGroupButton(gui, pEditor->GetIgnore(), "Red", draw);
    // Blue gives the collision group 5; Red adds 2 to the file's ignore group 16, giving 18. The
    // same data reaches the body and its shape.
    EXPECT_EQ(pBody->GetFilterData(), (PhysFilterData{5, 18, 0, 0}));
    EXPECT_EQ(pShape->GetSimulationFilterData(), (PhysFilterData{5, 18, 0, 0}));
    // Reset on the ignore field clears every ignore bit, word1 becoming 0.
    PressGroupButton(gui, pEditor->GetIgnore(), "Reset", draw);
    EXPECT_EQ(pBody->GetFilterData().word1, 0u);

    const rapidjson::Document written = Written(run.Scene(), read.pObject);
    const rapidjson::Value& body = written["GameObject"]["RigidBody"];
    EXPECT_EQ(body["collisionGroup"].GetUint(), 5u);
    EXPECT_EQ(body["ignoreGroup"].GetUint(), 0u);
    EXPECT_EQ(body["constraints"].GetUint(), 4u);
}

TEST_F(PhysicsPanels, ControllerNameAndGroupsReachTheComponent)
{
    SceneRun run("tests/data/scenes/physics.json");
    const ReadObject read(run.Scene(), R"({"Controller": {"Name": "Hero", "ignoreGroup": 2}})", 3.0f);
    auto* pController = read.pObject->GetComponent<ControllerComponent>();
    auto* pEditor = read.Inspector<ControllerComponentEditor>("Controller");
    ASSERT_NE(pController->GetController(), nullptr);
    HeadlessImGui gui;
    const auto draw = [&] { pEditor->DrawContents(); };

    // Text typed into the name field reaches the component as a wide string.
    ASSERT_TRUE(gui.TypeInto(gui.IdInWindow("Name"), "Villain", draw));
    EXPECT_EQ(pController->GetName(), L"Villain");
    PressGroupButton(gui, pEditor->GetGroup(), "Blue", draw);
    PressGroupButton(gui, pEditor->GetIgnore(), "Custom1", draw);
    EXPECT_EQ(pController->GetFilterData().word0, 5u);
    // Custom1 adds 8 to the file's ignore group 2, giving 10.
    EXPECT_EQ(pController->GetIgnoreGroups(), 10u);

    const rapidjson::Document written = Written(run.Scene(), read.pObject);
    const rapidjson::Value& controller = written["GameObject"]["Controller"];
    EXPECT_STREQ(controller["Name"].GetString(), "Villain");
    EXPECT_EQ(controller["collisionGroup"].GetUint(), 5u);
    EXPECT_EQ(controller["ignoreGroup"].GetUint(), 10u);
}

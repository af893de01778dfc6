/*
 * Exercises FileScene through SceneRun against scene files under tests/data/scenes and temporary
 * ones. It covers loading objects with their file ids and references, the frame-counted reload
 * guard, refused load requests, material lists and their ids, and deleting subtrees. It also
 * covers how the object reader handles names, flags and tags, and writing objects back through
 * their inspectors. Each test builds its own SceneRun and, where messages matter, a LogCapture
 * declared before it, so warnings and error boxes from the load inside SceneRun's constructor are
 * caught.
 */
#include "engine/graphics/DiffuseMaterial.h"
#include "engine/graphics/MaterialManager.h"
#include "engine/graphics/ModelComponent.h"
#include "game/registry/Editor.h"
#include "platform/strings/WideString.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace filescenetest;

namespace
{
// A relative path, so the tests depend on the working folder holding tests/data.
const char* LevelPath = "tests/data/scenes/level.json";

// Needed beside RootNames: when the scene file is missing, RootNames is empty while GetRoots still
// holds one root, so unnamed roots are seen only through a count like this.
int CountUnnamedRoots(const FileScene& scene)
{
    int count = 0;
    for (GameObject* pRoot : scene.GetRoots())
        count += pRoot->GetName().empty() ? 1 : 0;
    return count;
}
}

TEST(FileSceneLoad, BuildsTheLevelWithReferencesAndWithoutEditorOnlyComponents)
{
    LogCapture log;
    SceneRun run(LevelPath);
    FileScene& scene = run.Scene();

    // Roots keep the file's order; "new GameObject" is the name given to an object with no usable
    // name member, as the object reader table below shows.
    EXPECT_EQ(run.RootNames(),
              (std::vector<std::wstring>{L"Holder", L"Target", L"Scaffold", L"Cam", L"new GameObject"}));
    EXPECT_EQ(CountUnnamedRoots(scene), 1); // the default camera
    EXPECT_TRUE(scene.IsLoaded());
    // A file load leaves no inspector lists, unlike CreateGameObject with AddComponentByName,
    // which adds them.
    EXPECT_TRUE(scene.GetInspectorLists().empty());
    // Unknown component and material types are warned about and skipped, and the load carries on.
    EXPECT_TRUE(log.Contains(L"Object of type Bogus not serializeable!"));
    EXPECT_TRUE(log.Contains(L"Object of type NoSuchMaterial not serializeable!"));
    ASSERT_EQ(scene.GetMaterials().size(), 1u);
    EXPECT_EQ(scene.GetMaterials()[0].Name, "Default");

    GameObject* pHolder = run.Root(L"Holder");
    ASSERT_NE(pHolder, nullptr);
    EXPECT_EQ(pHolder->GetTag(), 3);
    EXPECT_FLOAT_EQ(pHolder->GetTransform()->GetWorldPosition().y, 2.0f);
    ASSERT_EQ(pHolder->GetChildren().size(), 2u);
    EXPECT_EQ(pHolder->GetChildren()[0]->GetName(), L"ChildA");
    EXPECT_EQ(pHolder->GetChildren()[1]->GetName(), L"ChildB");

    // Ids are the file's; a forward reference was resolved before PostInitialize.
    LinkComponent* pHolderLink = Links(pHolder).at(0);
    EXPECT_EQ(pHolderLink->GetId(), 100);
    // Initialize and PostInitialize each ran exactly once on the component.
    EXPECT_EQ(pHolderLink->Initialized, 1);
    EXPECT_EQ(pHolderLink->PostInitialized, 1);
    EXPECT_TRUE(pHolderLink->TargetValidAtPost);
    EXPECT_EQ(pHolderLink->TargetValueAtPost, 20);
    EXPECT_EQ(Links(pHolder->GetChildren()[0]).at(0)->TargetValueAtPost, 1);

    // Two components of one key; the editor-only one was there for
    // PostInitialize, then went, and the reference to it reads invalid.
    GameObject* pTarget = run.Root(L"Target");
    ASSERT_EQ(Links(pTarget).size(), 2u);
    EXPECT_EQ(Links(pTarget)[0]->TargetValueAtPost, 30);
    EXPECT_FALSE(Links(pTarget)[0]->Target.IsValid());
    EXPECT_TRUE(Links(run.Root(L"Scaffold")).empty());
    EXPECT_EQ(ReferenceType<BaseComponent>::GetById(300), nullptr);

    // The skipped object's subtree and components were never made.
    EXPECT_EQ(ReferenceType<BaseComponent>::GetById(500), nullptr);
    EXPECT_FALSE(run.Root(L"new GameObject")->IsActive());

    GameObject* pCam = run.Root(L"Cam");
    ASSERT_NE(pCam->GetComponent<CameraComponent>(), nullptr);
    EXPECT_EQ(scene.GetActiveCamera(), pCam->GetComponent<CameraComponent>());
}

// The game's start-up: read once in Initialize, then again after the first
// frame's activation once more than 20 frames have passed.
TEST(FileSceneLoad, StartupReadsTwiceAndReloadsWithoutTouchingTheFreedCamera)
{
    SceneRun run(LevelPath, true);
    FileScene& scene = run.Scene();
    EXPECT_EQ(scene.GetLoadCount(), 1);
    // 21 frames only raise the reload request; the load itself waits for the following Update,
    // which is why the count is still 1.
    run.Frame(21);
    EXPECT_EQ(scene.GetLoadCount(), 1);
    EXPECT_TRUE(scene.IsReloadRequested());
    // This Update runs the request: the count goes to 2 and the request flag clears.
    run.Frame();
    EXPECT_EQ(scene.GetLoadCount(), 2);
    EXPECT_FALSE(scene.IsReloadRequested());

    EXPECT_EQ(run.RootNames(),
              (std::vector<std::wstring>{L"Holder", L"Target", L"Scaffold", L"Cam", L"new GameObject"}));
    EXPECT_EQ(CountUnnamedRoots(scene), 1);
    // The active camera is the reloaded Cam component and it is active, so the camera from the
    // first load is no longer the one in use.
    EXPECT_EQ(scene.GetActiveCamera(), run.Root(L"Cam")->GetComponent<CameraComponent>());
    EXPECT_TRUE(scene.GetActiveCamera()->IsActive());
    EXPECT_EQ(scene.GetMaterials().size(), 1u);
    // The same ids again, pointing at the new components.
    EXPECT_EQ(ReferenceType<BaseComponent>::GetById(100), Links(run.Root(L"Holder")).at(0));
    // A few more frames after the reload, so Update runs on the new objects and camera.
    run.Frame(3);
}

TEST(FileSceneLoad, ReloadGuardCountsFramesSinceTheLastReload)
{
    SceneRun run("tests/data/scenes/simple.json");
    FileScene& scene = run.Scene();
    run.Frame(30);
    // More than 20 quiet frames: the next Update runs the request.
    EXPECT_TRUE(scene.RequestLoadScene(L"tests/data/scenes/other.json"));
    run.Frame();
    EXPECT_EQ(scene.GetLoadCount(), 2);
    EXPECT_EQ(run.RootNames(), (std::vector<std::wstring>{L"Other"}));

    // Two requests within the guard: one reload, of the second path, 21
    // Updates after the previous one.
    EXPECT_TRUE(scene.RequestLoadScene(L"tests/data/scenes/other.json"));
    EXPECT_TRUE(scene.RequestLoadScene(L"tests/data/scenes/simple.json"));
    run.Frame(20);
    EXPECT_EQ(scene.GetLoadCount(), 2);
    // Counting from the Update that last reloaded, this is the 21st, the first past the guard of
    // more than 20.
    run.Frame();
    EXPECT_EQ(scene.GetLoadCount(), 3);
    EXPECT_EQ(run.RootNames(), (std::vector<std::wstring>{L"Anchor"}));
    // The scene path is kept as narrow text, though the request took a wide string.
    EXPECT_EQ(scene.GetScenePath(), "tests/data/scenes/simple.json");
}

TEST(FileSceneLoad, RequestsForMissingOrNonJsonFilesChangeNothing)
{
    SceneRun run("tests/data/scenes/simple.json");
    FileScene& scene = run.Scene();
    // A missing file, a folder, an existing file that is not JSON and an empty path: both the
    // queued and the immediate load return false for each one.
    for (const wchar_t* path : {L"tests/data/scenes/absent.json", L"tests/data/prefabs", L"CMakeLists.txt", L""})
    {
        EXPECT_FALSE(scene.RequestLoadScene(path)) << path;
        EXPECT_FALSE(scene.LoadSceneNow(path)) << path;
    }
    // No refusal queued anything, and the loaded scene and its path are untouched.
    EXPECT_FALSE(scene.IsReloadRequested());
    EXPECT_EQ(scene.GetScenePath(), "tests/data/scenes/simple.json");
    EXPECT_EQ(run.RootNames(), (std::vector<std::wstring>{L"Anchor"}));
}

TEST(FileSceneLoad, MissingFilesAndMembersAreReported)
{
    {
        LogCapture log;
        SceneRun run("tests/data/scenes/absent.json");
        // The message carries the path as given.
        EXPECT_TRUE(log.Contains(L"Scene file doesn't exist: tests/data/scenes/absent.json"));
        EXPECT_TRUE(run.RootNames().empty());
        // The scene still keeps its one unnamed root and the Default material when the file is
        // missing, but it reports itself as not loaded.
        EXPECT_EQ(run.Scene().GetRoots().size(), 1u);
        EXPECT_FALSE(run.Scene().IsLoaded());
        EXPECT_EQ(run.Scene().GetMaterials().size(), 1u);
    }
    {
        LogCapture log;
        SceneRun run("tests/data/scenes/no_objects.json");
        // A file without GameObjects raises one error box, yet counts as loaded, unlike a missing
        // file.
        ASSERT_EQ(log.Boxes().size(), 1u);
        EXPECT_NE(log.Boxes()[0].find(L"File does not contain GameObjects property!"), std::wstring::npos);
        EXPECT_TRUE(run.Scene().IsLoaded());
    }
}

TEST(FileSceneMaterials, IdsFollowTheFileAndTheSmallestFreeId)
{
    LogCapture log;
    SceneRun run("tests/data/scenes/simple.json");
    FileScene& scene = run.Scene();
    // Each call hands the scene an entry with the given id; 0 asks for the smallest free id.
    const auto add = [&](unsigned int id, const char* name)
    {
        MaterialEntry entry;
        entry.Id = id;
        entry.Name = name;
        scene.AddMaterial(entry);
    };
    // Trace: Default holds 0; five takes 5; the two id-0 entries get 1 and 2; taken collides with
    // 5 and is dropped with a warning; three takes 3; after three then gets 4, the smallest id
    // still free. Entries stay in the order they were added.
    add(5, "five");
    add(0, "first free");
    add(0, "second free");
    add(5, "taken");
    add(3, "three");
    add(0, "after three");

    std::vector<std::pair<unsigned int, std::string>> entries;
    for (const MaterialEntry& entry : scene.GetMaterials())
        entries.emplace_back(entry.Id, entry.Name);
    EXPECT_EQ(
        entries,
        (std::vector<std::pair<unsigned int, std::string>>{
            {0, "Default"}, {5, "five"}, {1, "first free"}, {2, "second free"}, {3, "three"}, {4, "after three"}}));
    EXPECT_TRUE(log.Contains(L"Material with ID 5 already exists"));

    // Removing an id that is not listed changes nothing.
    scene.RemoveMaterial(42);
    EXPECT_EQ(scene.GetMaterials().size(), 6u);
    scene.RemoveMaterial(2);
    EXPECT_FALSE(scene.GetMaterialIds().contains(2));
    EXPECT_EQ(scene.GetMaterials().size(), 5u);

    // After ClearMaterials(true), only Default at id 0 is left, both in the list and in the id
    // set.
    scene.ClearMaterials(true);
    ASSERT_EQ(scene.GetMaterials().size(), 1u);
    EXPECT_EQ(scene.GetMaterials()[0].Name, "Default");
    EXPECT_EQ(scene.GetMaterialIds(), (std::unordered_set<unsigned int>{0}));
}

// Two entries of a level with one id: the second is skipped with a warning
// that names the level and both materials; one the manager refuses is named
// with its level too.
TEST(FileSceneMaterials, ARefusedIdNamesTheLevelAndTheMaterials)
{
    TempFolder folder;
    // Two entries share id 6; Stone, the first in file order, keeps it.
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {
        "a": {"id": 6, "name": "Stone", "type": "DiffuseMaterial"},
        "b": {"id": 6, "name": "Grass", "type": "DiffuseMaterial"}}, "GameObjects": {}})"));
    LogCapture log;
    SceneRun run(folder.File("level.json"));
    const std::wstring level = WidenBytes(folder.File("level.json"));
    EXPECT_TRUE(log.Contains(L"[WARNING] Material with ID 6 already exists: \"Grass\" (DiffuseMaterial) of " + level +
                             L" is skipped, the ID stays with \"Stone\"\n"));
    // Default plus Stone: the skipped Grass entry is not listed.
    ASSERT_EQ(run.Scene().GetMaterials().size(), 2u);
    EXPECT_EQ(run.Scene().GetMaterials()[1].Name, "Stone");

    // The manager is given id 7 directly, so the scene's own id list does not know that 7 is
    // taken.
    ASSERT_TRUE(run.Scene().GetSceneContext().pMaterialManager->AddMaterial(new DiffuseMaterial(), 7));
    MaterialEntry entry;
    entry.Id = 7;
    entry.Name = "Sand";
    entry.Type = "DiffuseMaterial";
    entry.Material = new DiffuseMaterial();
    // The scene passes the entry on to the manager, which refuses the id; the warning adds the
    // entry's name, type and level to the manager's message.
    run.Scene().AddMaterial(entry);
    EXPECT_TRUE(log.Contains(L"[WARNING] MaterialManager::AddMaterial() > Material with ID 7 already exists! \"Sand\" "
                             L"(DiffuseMaterial) of " +
                             level + L" is not added\n"));
}

// An id the scene does not list but its material manager holds: the
// manager keeps its material, and the scene lists and keeps nothing of the
// refused entry (the leak checker sees the refused material freed).
TEST(FileSceneMaterials, AnIdTheManagerRefusesIsNotListed)
{
    LogCapture log;
    SceneRun run("tests/data/scenes/simple.json");
    FileScene& scene = run.Scene();
    MaterialManager* pManager = scene.GetSceneContext().pMaterialManager;
    ASSERT_NE(pManager, nullptr);
    auto* pHeld = new DiffuseMaterial();
    // pHeld is handed to the manager under id 7, which the scene does not list.
    ASSERT_TRUE(pManager->AddMaterial(pHeld, 7));

    MaterialEntry entry;
    entry.Id = 7;
    entry.Name = "refused";
    entry.Material = new DiffuseMaterial();
    scene.AddMaterial(entry);
    EXPECT_TRUE(log.Contains(L"MaterialManager::AddMaterial() > Material with ID 7 already exists!"));
    // The manager still returns the material it held first, not the refused one.
    EXPECT_EQ(pManager->GetMaterial(7), pHeld);
    EXPECT_FALSE(scene.GetMaterialIds().contains(7));
    for (const MaterialEntry& listed : scene.GetMaterials())
        EXPECT_NE(listed.Name, "refused");
}

TEST(FileSceneObjects, DeleteGameObjectTakesTheSubtreeAndItsInspectorsAtOnce)
{
    SceneRun run("tests/data/scenes/simple.json");
    FileScene& scene = run.Scene();
    GameObject* pRoot = scene.CreateGameObject(true, "Root");
    GameObject* pChild = scene.CreateGameObject(false, "Child");
    ASSERT_NE(scene.AddComponentByName(pChild, "TestLink"), nullptr);
    pRoot->AddChild(pChild);
    // Two lists for the two objects made here, though only Child has a component.
    EXPECT_EQ(scene.GetInspectorLists().size(), 2u);
    // Destroyed is a running count, so it is read before the delete and compared after.
    const int destroyed = LinkComponent::Destroyed();
    scene.DeleteGameObject(pRoot);
    EXPECT_TRUE(scene.GetInspectorLists().empty());
    // The child's link was destroyed by the delete itself, not at a later Update.
    EXPECT_EQ(LinkComponent::Destroyed(), destroyed + 1);
    EXPECT_EQ(run.RootNames(), (std::vector<std::wstring>{L"Anchor"}));
    // Deleting null is allowed; the test only needs it to return.
    scene.DeleteGameObject(nullptr);
}

// The object reader's table of names and flags.
TEST(FileSceneObjects, NamesActiveFlagsAndTags)
{
    struct Case
    {
        const char* json;
        const wchar_t* name; // null: skipped
        bool active;
        int tag;
    };
    // Once Active is present, only the JSON literal true keeps it true: false, 1, the string
    // "true" and null all give false, and a missing member gives true. Tag is read as a 32-bit
    // unsigned number, so 4294967295 comes back as -1, and a string tag keeps 0. An empty name
    // skips the object; a name that is not a string falls back to "new GameObject".
    const Case cases[] = {
        {R"({"name": "A"})", L"A", true, 0},
        {R"({})", L"new GameObject", true, 0},
        {R"({"name": ""})", nullptr, true, 0},
        {R"({"name": "B", "Active": true})", L"B", true, 0},
        {R"({"name": "B", "Active": false})", L"B", false, 0},
        {R"({"name": "B", "Active": 1})", L"B", false, 0},
        {R"({"name": "B", "Active": "true"})", L"B", false, 0},
        {R"({"name": "B", "Active": null})", L"B", false, 0},
        {R"({"name": "C", "Tag": 2})", L"C", true, 2},
        {R"({"name": "C", "Tag": 4294967295})", L"C", true, -1},
        {R"({"name": "C", "Tag": "2"})", L"C", true, 0},
        {R"({"name": 7})", L"new GameObject", true, 0},
    };
    SceneRun run("tests/data/scenes/simple.json");
    FileScene& scene = run.Scene();
    for (const Case& c : cases)
    {
        rapidjson::Document document;
        document.Parse(c.json);
        // With a null parent each object read becomes a root, though not at once, as the late
        // attachments below show.
        GameObject* pObject = scene.LoadGameObject(document, nullptr, true);
        if (!c.name)
        {
            EXPECT_EQ(pObject, nullptr) << c.json;
            continue;
        }
        ASSERT_NE(pObject, nullptr) << c.json;
        EXPECT_EQ(pObject->GetName(), c.name) << c.json;
        EXPECT_EQ(pObject->IsActive(), c.active) << c.json;
        EXPECT_EQ(pObject->GetTag(), c.tag) << c.json;
    }
    // Read while loaded: all wait for the next Update.
    EXPECT_EQ(scene.GetLateAttachments().size(), 11u);
    run.Frame();
    // Anchor, the unnamed root and the eleven objects read here make 13.
    EXPECT_EQ(scene.GetRoots().size(), 13u);
}

TEST(FileSceneWriter, WritesObjectsThroughTheirInspectors)
{
    SceneRun run("tests/data/scenes/simple.json");
    FileScene& scene = run.Scene();
    GameObject* pObject = scene.CreateGameObject(false, "Writer");
    // Tag -1 is written as the unsigned 4294967295 and read back as -1 below.
    pObject->SetTag(-1);
    pObject->SetActive(false);
    auto* pLinkInspector = scene.AddComponentByName(pObject, "TestLink");
    ASSERT_NE(pLinkInspector, nullptr);
    GameObject* pChild = scene.CreateGameObject(false, "Kid");
    pObject->AddChild(pChild);
    // A name starred on both sides and an empty name are both left out when writing.
    pObject->AddChild(scene.CreateGameObject(false, "*Hidden*"));
    pObject->AddChild(scene.CreateGameObject(false, ""));
    pChild->AddChild(scene.CreateGameObject(false, "Grandkid"));

    rapidjson::Document document(rapidjson::kObjectType);
    scene.SaveGameObject(document, pObject, document.GetAllocator());
    const rapidjson::Value& written = document["GameObject"];
    std::vector<std::string> keys;
    for (auto it = written.MemberBegin(); it != written.MemberEnd(); ++it)
        keys.emplace_back(it->name.GetString());
    // Members come in a fixed order: name, flags, transform, each component under its key, then
    // children. Only one GameObject member appears, for Kid, because the hidden and unnamed
    // children are not written.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "Active", "Tag", "Transform", "TestLink", "GameObject"}));
    EXPECT_TRUE(written["Tag"].IsUint());
    EXPECT_EQ(written["Tag"].GetUint(), 4294967295u);
    // The link inspector writes its component's id, editorOnly, value and target; -1 is the target
    // written when none is set.
    EXPECT_EQ(JsonToString(written["TestLink"]), R"({"id":)" + std::to_string(Links(pObject).at(0)->GetId()) +
                                                     R"(,"editorOnly":false,"value":7,"target":-1})");
    const std::string text = JsonToString(document);
    EXPECT_NE(text.find("Grandkid"), std::string::npos);
    EXPECT_EQ(text.find("Hidden"), std::string::npos);
    EXPECT_EQ(text.find(R"("name":"")"), std::string::npos);

    // Read back: the tag's 32 bits survive the unsigned write.
    GameObject* pRead = scene.LoadGameObject(document["GameObject"], nullptr, true);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetTag(), -1);
    EXPECT_FALSE(pRead->IsActive());

    // Loaded objects have no inspectors left: name, flags, tag and children only.
    rapidjson::Document loaded(rapidjson::kObjectType);
    scene.SaveGameObject(loaded, run.Root(L"Anchor"), loaded.GetAllocator());
    EXPECT_EQ(JsonToString(loaded), R"({"GameObject":{"name":"Anchor","Active":true,"Tag":0}})");
    scene.DeleteGameObject(pObject);
}

// Models take one of the scene's materials: an id the list lacks, or none,
// gives entry 0.
TEST(FileSceneInspectors, ModelsReadTheirMaterialAndFlags)
{
    SceneRun run("tests/data/scenes/models.json");
    struct Case
    {
        const wchar_t* object;
        bool castShadows;
        bool transparent;
    };
    // Every object ends on material 0; only the two flags differ, as read from the file.
    for (const Case& c : {Case{L"Unknown", true, true}, Case{L"Absent", false, false}, Case{L"Known", false, false}})
    {
        const auto* pModel = run.Root(c.object)->GetComponent<ModelComponent>();
        ASSERT_NE(pModel, nullptr) << c.object;
        EXPECT_EQ(pModel->GetMaterialId(), 0) << c.object;
        EXPECT_EQ(pModel->GetCastShadows(), c.castShadows) << c.object;
        EXPECT_EQ(pModel->GetTransparent(), c.transparent) << c.object;
    }

    FileScene& scene = run.Scene();
    GameObject* pObject = scene.CreateGameObject(false, "Writer");
    rapidjson::Document file;
    file.Parse(R"({"MaterialId": 7})");
    // Reading a MaterialId marks the component's material as changed.
    scene.AddComponentByName(pObject, "Model")->Deserialize(file);
    EXPECT_TRUE(pObject->GetComponent<ModelComponent>()->GetMaterialChanged());
    rapidjson::Document written(rapidjson::kObjectType);
    scene.SaveGameObject(written, pObject, written.GetAllocator());
    std::string keys;
    const rapidjson::Value& model = written["GameObject"]["Model"];
    for (auto it = model.MemberBegin(); it != model.MemberEnd(); ++it)
        keys += std::string(it->name.GetString()) + " ";
    // Model writes id and editorOnly first, like the link inspector, then its own members, with
    // MaterialId as an unsigned number.
    EXPECT_EQ(keys, "id editorOnly AssetFile MaterialId CastShadows Transparent ");
    EXPECT_TRUE(written["GameObject"]["Model"]["MaterialId"].IsUint());
    scene.DeleteGameObject(pObject);
}

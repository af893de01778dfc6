/*
 * Tests prefab instancing in a file scene. Each instance made by PrefabReference::Instantiate, and
 * each of its children, waits in the scene's late-attachment list. The next frame joins them to
 * the roots or to the parent they were made for, with each instance's link components pointing
 * into that same instance. The other tests cover how a path is loaded or kept, broken files that
 * still make one bare object, and waiting instances that are deleted when their parent is removed,
 * the level reloads or the scene ends. SceneRun drives the frames, LogCapture reads the log, and
 * LinkComponent's counters show initialisation, updates and destruction.
 */
#include "game/references/PendingReferences.h"
#include "game/scene/PrefabReference.h"
#include "platform/strings/WideString.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace filescenetest;

namespace
{
// Shared by several tests; the load-rule test compares GetPath against this exact pointer's text
// after failed loads.
const char* PairPath = "tests/data/prefabs/pair.json";
}

TEST(Prefab, InstancesAreAttachedNextFrameAndReferenceTheirOwnParts)
{
    SceneRun run("tests/data/scenes/simple.json");
    FileScene& scene = run.Scene();
    // Constructing with a path loads it at once, so IsLoaded is already true on the next line.
    PrefabReference prefab(PairPath);
    ASSERT_TRUE(prefab.IsLoaded());
    ASSERT_TRUE(prefab.GetDescription().IsObject());

    GameObject* pAnchor = run.Root(L"Anchor");
    GameObject* pFirst = prefab.Instantiate(XMFLOAT3(1, 2, 3), nullptr);
    // Second overload adds a rotation; (0, 0, 0, 1) is the identity quaternion.
    GameObject* pSecond = prefab.Instantiate(XMFLOAT3(0, 5, 0), XMFLOAT4(0, 0, 0, 1), pAnchor);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // Instantiating leaves the PendingReferences id offset at 0, so later scene loads are not
    // shifted.
    EXPECT_EQ(PendingReferences::GetIdOffset(), 0);
    // Not yet attached: each instance and its child wait, child first.
    EXPECT_EQ(scene.GetLateAttachments().size(), 4u);
    // With children queued first the list reads [first's child, first, second's child, second], so
    // pFirst sits at index 1.
    EXPECT_EQ(scene.GetLateAttachments()[1].first, pFirst);
    EXPECT_TRUE(pFirst->GetChildren().empty());
    // Until the frame, neither instance appears among the roots.
    EXPECT_EQ(run.RootNames(), (std::vector<std::wstring>{L"Anchor"}));
    EXPECT_TRUE(scene.GetInspectorLists().empty());

    // This frame drains the late-attachment list.
    run.Frame();
    EXPECT_TRUE(scene.GetLateAttachments().empty());
    // pFirst was made with a null parent and becomes the root "Pair"; pSecond goes under Anchor,
    // not to the roots.
    EXPECT_EQ(run.RootNames(), (std::vector<std::wstring>{L"Anchor", L"Pair"}));
    ASSERT_EQ(pAnchor->GetChildren().size(), 1u);
    EXPECT_EQ(pAnchor->GetChildren()[0], pSecond);
    // Placed at local x 0, its world x of 10 comes from Anchor; y keeps the local 5.
    EXPECT_FLOAT_EQ(pSecond->GetTransform()->GetWorldPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(pSecond->GetTransform()->GetWorldPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(pFirst->GetTransform()->GetWorldPosition().z, 3.0f);

    for (GameObject* pInstance : {pFirst, pSecond})
    {
        ASSERT_EQ(pInstance->GetChildren().size(), 1u);
        GameObject* pInner = pInstance->GetChildren()[0];
        LinkComponent* pOuterLink = Links(pInstance).at(0);
        // The editor-only part is gone; the rest points into this instance.
        ASSERT_EQ(Links(pInner).size(), 1u);
        LinkComponent* pInnerLink = Links(pInner)[0];
        // The two links of one instance target each other, not the matching parts of the other
        // instance.
        EXPECT_EQ(pOuterLink->Target.Get(), pInnerLink);
        EXPECT_EQ(pInnerLink->Target.Get(), pOuterLink);
        EXPECT_TRUE(pOuterLink->TargetValidAtPost);
        EXPECT_EQ(pOuterLink->Initialized, 1);
        // Took part in the frame it was attached in.
        EXPECT_EQ(pOuterLink->Updates, 1);
        // Ids are reassigned per instance: not 1, and distinct between the two instances, as the
        // check after the loop shows.
        EXPECT_NE(pOuterLink->GetId(), 1);
    }
    EXPECT_NE(Links(pFirst)[0]->GetId(), Links(pSecond)[0]->GetId());
    // Two more frames run with the rewired links in place.
    run.Frame(2);
}

// Every object of an instance is post-initialised once, however deep it is
// nested and whether its tree hangs from the scene, a live object or another
// instance waiting in the same frame.
TEST(Prefab, EveryObjectOfANestedInstanceIsPostInitialisedOnce)
{
    SceneRun run("tests/data/scenes/simple.json");
    PrefabReference prefab("tests/data/prefabs/nested.json");
    ASSERT_TRUE(prefab.IsLoaded());
    GameObject* pRoot = prefab.Instantiate(XMFLOAT3(0, 0, 0), nullptr);
    GameObject* pUnderAnchor = prefab.Instantiate(XMFLOAT3(0, 0, 0), run.Root(L"Anchor"));
    ASSERT_NE(pRoot, nullptr);
    ASSERT_NE(pUnderAnchor, nullptr);
    // Read before its parent is attached: the middle object of the first.
    GameObject* pMiddle = nullptr;
    // Middle is found among waiting objects because its parent, pRoot, is still waiting too.
    for (const auto& [pObject, pParent] : run.Scene().GetLateAttachments())
        if (pObject->GetName() == L"Middle" && pParent == pRoot)
            pMiddle = pObject;
    ASSERT_NE(pMiddle, nullptr);
    // The third instance hangs from an object that is itself not yet attached.
    GameObject* pUnderInstance = prefab.Instantiate(XMFLOAT3(0, 0, 0), pMiddle);
    ASSERT_NE(pUnderInstance, nullptr);

    // Two frames, so a second post-initialisation would show as a count of 2.
    run.Frame(2);
    int links = 0;
    const std::function<void(GameObject*)> check = [&](GameObject* pObject)
    {
        for (LinkComponent* pLink : Links(pObject))
        {
            ++links;
            EXPECT_EQ(pLink->Initialized, 1) << pObject->GetName();
            EXPECT_EQ(pLink->PostInitialized, 1) << pObject->GetName();
        }
        for (GameObject* pChild : pObject->GetChildren())
            check(pChild);
    };
    // pUnderInstance is not walked separately: it lies inside pRoot's tree, under Middle.
    for (GameObject* pInstance : {pRoot, pUnderAnchor})
        check(pInstance);
    // One link per object: 3 instances x 3 objects = 9.
    EXPECT_EQ(links, 9) << "three instances of three objects each";
    ASSERT_EQ(pMiddle->GetChildren().size(), 2u);
    // Index 1 because Middle's own child from the prefab comes first.
    EXPECT_EQ(pMiddle->GetChildren()[1], pUnderInstance);
}

TEST(Prefab, LoadRules)
{
    // A default-constructed reference holds nothing, and Instantiate on it returns null.
    PrefabReference prefab;
    EXPECT_FALSE(prefab.IsLoaded());
    EXPECT_EQ(prefab.Instantiate(XMFLOAT3(0, 0, 0), nullptr), nullptr);

    prefab.Load(PairPath);
    EXPECT_TRUE(prefab.IsLoaded());
    // A path naming no ".json" file keeps what was loaded, with a warning
    // that names the path.
    for (const char* path : {"tests/data/prefabs/absent.json", "tests/data/prefabs", "CMakeLists.txt"})
    {
        LogCapture log;
        prefab.Load(path);
        // A missing file, a folder and a non-.json file each leave the earlier path and
        // description in place.
        EXPECT_EQ(prefab.GetPath(), PairPath) << path;
        EXPECT_TRUE(prefab.GetDescription().IsObject()) << path;
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_EQ(log.Lines()[0],
                  L"[WARNING] Prefab file doesn't exist or is not a .json file: " + WidenBytes(path) + L"\n");
    }
    // A good .json path replaces the loaded description.
    prefab.Load("tests/data/prefabs/other.json");
    EXPECT_EQ(std::string(prefab.GetDescription()["name"].GetString()), "Other");
    // An empty path unloads and clears the path.
    prefab.Load("");
    EXPECT_FALSE(prefab.IsLoaded());
    EXPECT_EQ(prefab.GetPath(), "");
}

TEST(Prefab, BrokenFilesLoadAsNonObjectDescriptions)
{
    SceneRun run("tests/data/scenes/simple.json");
    // Each case pairs a file with the start of the single log line it must produce.
    const struct
    {
        const char* pPath;
        const wchar_t* pMessage;
    } cases[] = {
        {"tests/data/prefabs/no_object.json",
         L"[WARNING] Prefab file tests/data/prefabs/no_object.json holds no GameObject member"},
        {"tests/data/prefabs/broken.json", L"[ERROR]   JSON file tests/data/prefabs/broken.json does not parse: "},
    };
    for (const auto& [path, message] : cases)
    {
        LogCapture log;
        PrefabReference prefab(path);
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        // rfind(message, 0) == 0 is a prefix test; the parser's own text follows the colon.
        EXPECT_EQ(log.Lines()[0].rfind(message, 0), 0u) << path;
        EXPECT_TRUE(prefab.IsLoaded()) << path;
        EXPECT_FALSE(prefab.GetDescription().IsObject()) << path;
        // Read as an empty object: one bare object.
        GameObject* pObject = prefab.Instantiate(XMFLOAT3(0, 0, 0), nullptr);
        ASSERT_NE(pObject, nullptr) << path;
        EXPECT_EQ(pObject->GetName(), L"new GameObject");
    }
    PrefabReference unnamed("tests/data/prefabs/empty_name.json");
    // This file makes Instantiate fail and return null.
    EXPECT_EQ(unnamed.Instantiate(XMFLOAT3(0, 0, 0), nullptr), nullptr);
    // The failed instantiate also leaves the id offset at 0.
    EXPECT_EQ(PendingReferences::GetIdOffset(), 0);
    run.Frame();
    // After the frame, the two bare objects from the loop are roots; the failed one adds nothing.
    EXPECT_EQ(run.RootNames(), (std::vector<std::wstring>{L"Anchor", L"new GameObject", L"new GameObject"}));
}

// The parent an instance was made for is deleted by the removal queue before
// the attaching Update: the orphan goes too, with a warning.
TEST(Prefab, InstanceWhoseParentWasRemovedIsDeleted)
{
    LogCapture log;
    SceneRun run("tests/data/scenes/simple.json");
    FileScene& scene = run.Scene();
    PrefabReference prefab(PairPath);
    GameObject* pAnchor = run.Root(L"Anchor");
    // Destroyed is a running total, so the test compares against this baseline.
    const int destroyed = LinkComponent::Destroyed();
    prefab.Instantiate(XMFLOAT3(0, 0, 0), pAnchor);
    // Anchor is removed before the frame that would attach the instance.
    scene.RemoveChild(pAnchor);
    run.Frame();
    EXPECT_TRUE(run.RootNames().empty());
    EXPECT_TRUE(log.Contains(L"lost the parent"));
    // Three LinkComponents destroyed: the orphaned instance was deleted, not leaked.
    EXPECT_EQ(LinkComponent::Destroyed(), destroyed + 3);
    // One more frame with nothing waiting and no roots.
    run.Frame();
}

// An instance still waiting when the level reloads or the scene goes is
// deleted, never leaked.
TEST(Prefab, WaitingInstancesAreDeletedByReloadAndByTheScene)
{
    // Baseline for the process-wide destruction count.
    const int destroyed = LinkComponent::Destroyed();
    {
        SceneRun run("tests/data/scenes/simple.json");
        PrefabReference prefab(PairPath);
        prefab.Instantiate(XMFLOAT3(0, 0, 0), nullptr);
        // Reloading the level empties the waiting list and deletes the waiting instance.
        EXPECT_TRUE(run.Scene().LoadSceneNow(L"tests/data/scenes/simple.json"));
        EXPECT_TRUE(run.Scene().GetLateAttachments().empty());
        EXPECT_EQ(LinkComponent::Destroyed(), destroyed + 3);
        // This one is still waiting when run leaves scope.
        prefab.Instantiate(XMFLOAT3(0, 0, 0), run.Root(L"Anchor"));
    }
    // Destroying the scene deletes the second waiting instance: three more destructions.
    EXPECT_EQ(LinkComponent::Destroyed(), destroyed + 6);
}

/*
 * Tests for the frame lifecycle of scene objects and GameObject basics, using the recording types
 * from SceneTestSupport.h. Each recorded call appends "name.Method" to the shared Log, and tests
 * compare that log line by line with the expected order. The tests cover the Initialize and
 * PostInitialize pass, the Update and Draw passes over a tree with inactive branches, deletion
 * deferred by RemoveChild until the next RootUpdate, reparenting and cycle refusal in AddChild,
 * and component lookup and destruction order. The fixture makes a running scene before each test,
 * and MakeRunningScene clears the log. TearDown releases the manager and the sound system.
 */
#include "SceneTestSupport.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/FreeCamera.h"
#include "engine/scene/TransformComponent.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace
{
class SceneFrame : public ::testing::Test
{
protected:
    void SetUp() override { m_pScene = MakeRunningScene(); }
    void TearDown() override { ReleaseScenes(); }

    // R (active, components r1 r2) with children K (active, k1) and
    // I (inactive, i1); a second root Q, inactive, with q1.
    void BuildTree()
    {
        auto* pRoot = new RecordingObject("R");
        pRoot->AddComponent(new RecordingComponent("r1"));
        pRoot->AddComponent(new RecordingComponent("r2"));
        auto* pActiveChild = new RecordingObject("K");
        pActiveChild->AddComponent(new RecordingComponent("k1"));
        auto* pInactiveChild = new RecordingObject("I");
        pInactiveChild->AddComponent(new RecordingComponent("i1"));
        // The inactive flags are set before the tree joins the scene. Adding to a running scene
        // initialises the objects at once, so the log already holds the initialise lines when
        // BuildTree returns.
        pInactiveChild->SetActive(false);
        pRoot->AddChild(pActiveChild);
        pRoot->AddChild(pInactiveChild);
        auto* pInactiveRoot = new RecordingObject("Q");
        pInactiveRoot->AddComponent(new RecordingComponent("q1"));
        pInactiveRoot->SetActive(false);
        m_pScene->AddChild(pRoot);
        m_pScene->AddChild(pInactiveRoot);
    }

    TestScene* m_pScene = nullptr;
};

using Lines = std::vector<std::string>;
}

TEST_F(SceneFrame, InitializeVisitsEveryObjectOnce)
{
    BuildTree();
    const Lines expected = {
        "R.Initialize", "r1.Initialize", "r2.Initialize",                        //
        "K.Initialize", "k1.Initialize", "K.PostInitialize",                     //
        "I.Initialize", "i1.Initialize", "I.PostInitialize", "R.PostInitialize", // inactive too
        "Q.Initialize", "q1.Initialize", "Q.PostInitialize",
    };
    EXPECT_EQ(Log(), expected);
    Log().clear();
    // A second pass does nothing.
    m_pScene->GetRoots()[1]->RootInitialize(m_pScene->GetSceneContext());
    EXPECT_TRUE(Log().empty());
}

TEST_F(SceneFrame, UpdateAndDrawOrder)
{
    BuildTree();
    Log().clear();
    m_pScene->RootUpdate();
    const Lines update = {"scene.Update", "R.Update", "r1.Update", "r2.Update", "K.Update", "k1.Update"};
    EXPECT_EQ(Log(), update);

    Log().clear();
    // The shadow pass reaches only components, because RecordingObject overrides no DrawShadowMap.
    // It runs before scene.Draw. Then every active object draws, and only after that does the
    // PostDraw pass run.
    m_pScene->RootDraw();
    const Lines draw = {
        "r1.DrawShadowMap", "r2.DrawShadowMap", "k1.DrawShadowMap",                              // no own shadow slot
        "scene.Draw",                                                                            //
        "R.Draw",           "r1.Draw",          "r2.Draw",          "K.Draw",     "k1.Draw",     // all Draw work
        "R.PostDraw",       "r1.PostDraw",      "r2.PostDraw",      "K.PostDraw", "k1.PostDraw", // then all PostDraw
        "scene.PostDraw",
    };
    EXPECT_EQ(Log(), draw);
}

TEST_F(SceneFrame, ComponentAddedInInitializeIsInitialisedInTheSamePass)
{
    struct Adder : GameObject
    {
        void Initialize(const SceneContext&) override { AddComponent(new RecordingComponent("late")); }
    };
    auto* pObject = new Adder();
    m_pScene->AddChild(pObject);
    // The component added inside Initialize is initialised in the same pass. The object is marked
    // initialised afterwards, so a later RootInitialize skips the component added in the next
    // line.
    EXPECT_EQ(Log(), Lines{"late.Initialize"});
    // Added after initialisation: never initialised.
    pObject->AddComponent(new RecordingComponent("never"));
    Log().clear();
    pObject->RootInitialize(m_pScene->GetSceneContext());
    EXPECT_TRUE(Log().empty());
}

TEST_F(SceneFrame, RemovedObjectLivesUntilTheNextUpdate)
{
    int deleted = 0;
    auto* pObject = new RecordingObject("X");
    pObject->AddComponent(new RecordingComponent("x1", &deleted));
    m_pScene->AddChild(pObject);
    Log().clear();
    m_pScene->RemoveChild(pObject);
    // The queued object is still drawn in the frame it was removed in, and nothing is deleted yet.
    m_pScene->RootDraw();
    EXPECT_NE(std::find(Log().begin(), Log().end(), "X.Draw"), Log().end());
    EXPECT_EQ(deleted, 0);
    Log().clear();
    m_pScene->RootUpdate();
    EXPECT_EQ(deleted, 1);
    // The deletion happens before objects update, so X.Update never appears. Only scene.Update is
    // left.
    EXPECT_EQ(Log(), Lines{"scene.Update"});
    EXPECT_EQ(m_pScene->GetRoots().size(), 1u); // the free camera
}

TEST_F(SceneFrame, QueuedObjectsAreDeletedOnce)
{
    // Each case queues some of: a root P, its child C, its grandchild G.
    struct Case
    {
        const char* name;
        std::vector<int> queue; // 0 = P, 1 = C, 2 = G
    };
    const std::vector<Case> cases = {
        {"root twice", {0, 0}},        {"parent then child", {0, 1}},
        {"child then parent", {1, 0}}, {"grandchild, root, child, root", {2, 0, 1, 0}},
        {"child twice only", {1, 1}},
    };
    for (const Case& c : cases)
    {
        // One deletion counter per object: index 0 is the root P, 1 is its child C, and 2 is the
        // grandchild G.
        int deleted[3] = {0, 0, 0};
        GameObject* objects[3];
        for (int i = 0; i < 3; ++i)
        {
            objects[i] = new GameObject();
            objects[i]->AddComponent(new RecordingComponent("d", &deleted[i]));
        }
        objects[1]->AddChild(objects[2]);
        objects[0]->AddChild(objects[1]);
        m_pScene->AddChild(objects[0]);
        for (int index : c.queue)
            m_pScene->RemoveChild(objects[index]);
        m_pScene->RootUpdate();
        // Deleting the root takes C and G with it. Queuing a parent and its descendant, or the
        // same object twice, must still delete each one only once.
        const bool rootGone = std::find(c.queue.begin(), c.queue.end(), 0) != c.queue.end();
        EXPECT_EQ(deleted[0], rootGone ? 1 : 0) << c.name;
        EXPECT_EQ(deleted[1], 1) << c.name;
        EXPECT_EQ(deleted[2], 1) << c.name;
        if (!rootGone)
        {
            // When only the child was queued, the root survives with no children, and it is then
            // removed so every case ends with one root.
            EXPECT_TRUE(objects[0]->GetChildren().empty()) << c.name;
            m_pScene->RemoveChild(objects[0]);
            m_pScene->RootUpdate();
            EXPECT_EQ(deleted[0], 1) << c.name;
        }
        // After each case only the free camera remains, so the next case starts from the same
        // roots.
        EXPECT_EQ(m_pScene->GetRoots().size(), 1u) << c.name;
    }
}

TEST_F(SceneFrame, QueuedObjectDeletedAnotherWayLeavesTheQueue)
{
    // A level unload deletes named roots directly while one is queued.
    int deleted = 0;
    auto* pObject = new GameObject();
    pObject->AddComponent(new RecordingComponent("d", &deleted));
    m_pScene->AddChild(pObject);
    m_pScene->RemoveChild(pObject);
    EXPECT_TRUE(m_pScene->IsQueuedForDeletion(pObject));
    // The object leaves the roots and is deleted directly while still queued. The update after
    // that must not delete it again, which the count of 1 checks.
    m_pScene->RemoveRoot(pObject);
    delete pObject;
    m_pScene->RootUpdate();
    EXPECT_EQ(deleted, 1);

    // Still queued when the scene goes: deleted once, with the tree.
    int deletedWithScene = 0;
    auto* pLast = new GameObject();
    pLast->AddComponent(new RecordingComponent("d", &deletedWithScene));
    m_pScene->AddChild(pLast);
    m_pScene->RemoveChild(pLast);
    // Release deletes the scene with its tree while pLast is still queued, and the count must stay
    // at 1.
    SceneManager::Release();
    EXPECT_EQ(deletedWithScene, 1);
}

TEST_F(SceneFrame, AddChildMovesRatherThanDuplicates)
{
    LogCapture capture;
    auto* pA = new RecordingObject("A");
    auto* pB = new RecordingObject("B");
    auto* pChild = new GameObject();
    m_pScene->AddChild(pA);
    m_pScene->AddChild(pB);
    pA->AddChild(pChild);
    // Adding an object that already has a parent moves it: A loses the child and B becomes its
    // parent.
    pB->AddChild(pChild);
    EXPECT_TRUE(pA->GetChildren().empty());
    ASSERT_EQ(pB->GetChildren().size(), 1u);
    EXPECT_EQ(pChild->GetParent(), pB);
    // A root moved under an object leaves the roots.
    pA->AddChild(pB);
    // The roots are the free camera and A. B is no longer a root, so GetRootScene is null, but
    // GetScene still reaches the scene through its parent.
    EXPECT_EQ(m_pScene->GetRoots().size(), 2u);
    EXPECT_EQ(pB->GetRootScene(), nullptr);
    EXPECT_EQ(pB->GetScene(), m_pScene);
    // Cycles are refused.
    pChild->AddChild(pA);
    // pChild sits under B, which is under A, so adding A below pChild would form a loop. Adding A
    // to itself is refused the same way, and A stays a root with no parent.
    pA->AddChild(pA);
    EXPECT_EQ(pA->GetParent(), nullptr);
    EXPECT_TRUE(capture.Contains(L"GameObject::AddChild > Cannot add a GameObject to itself or below itself!"));
    // Detaching a detached object changes nothing.
    GameObject loose;
    loose.Detach();
    EXPECT_EQ(loose.GetParent(), nullptr);
}

TEST_F(SceneFrame, ChildOfAnInitialisedParentWithoutSceneStaysUninitialised)
{
    LogCapture capture;
    GameObject parent;
    // A stack object initialised by hand, never added to a scene.
    parent.RootInitialize(m_pScene->GetSceneContext());
    auto* pChild = new RecordingObject("C");
    parent.AddChild(pChild);
    // The child is not initialised because the parent has no scene, and the error is logged.
    EXPECT_FALSE(pChild->IsInitialized());
    EXPECT_TRUE(capture.Contains(L"GameObject::AddChild > Failed to initialize the added GameObject! (Parent "
                                 L"GameObject is not part of a Scene)"));
}

TEST(GameObject, ComponentsAndExactTypes)
{
    struct Base : BaseComponent
    {
    };
    struct Derived : Base
    {
    };
    GameObject object;
    // A new object always holds its transform as the first and only component.
    ASSERT_EQ(object.GetComponents().size(), 1u);
    EXPECT_EQ(object.GetComponents()[0], object.GetTransform());
    EXPECT_TRUE(object.IsActive());
    auto* pDerived = new Derived();
    object.AddComponent(pDerived);
    EXPECT_EQ(pDerived->GetGameObject(), &object);
    // Lookup matches the exact type, so asking for Base does not find the Derived component.
    EXPECT_EQ(object.GetComponent<Base>(), nullptr);
    EXPECT_EQ(object.GetComponent<Derived>(), pDerived);
    EXPECT_EQ(object.GetComponent<TransformComponent>(), object.GetTransform());

    Derived stranger;
    object.RemoveComponent(&stranger);             // not listed: no change
    // A component not in the list is ignored, and the transform cannot be removed, so two
    // components remain.
    object.RemoveComponent(object.GetTransform()); // the transform stays
    EXPECT_EQ(object.GetComponents().size(), 2u);
    object.RemoveComponent(pDerived);
    EXPECT_EQ(object.GetComponents().size(), 1u);
    // Removing clears the component's owner and leaves it to the caller, who deletes it here.
    EXPECT_EQ(pDerived->GetGameObject(), nullptr);
    delete pDerived;
}

TEST(GameObject, DeletingAParentDeletesChildrenAfterComponents)
{
    Log().clear();
    auto* pParent = new GameObject();
    struct Noisy : BaseComponent
    {
        explicit Noisy(std::string n) : name(std::move(n)) {}
        ~Noisy() override { Log().push_back(name); }
        std::string name;
    };
    pParent->AddComponent(new Noisy("parent component"));
    auto* pChild = new GameObject();
    pChild->AddComponent(new Noisy("child component"));
    pParent->AddChild(pChild);
    delete pParent;
    // The parent's components are destroyed before the child's.
    EXPECT_EQ(Log(), (Lines{"parent component", "child component"}));
}

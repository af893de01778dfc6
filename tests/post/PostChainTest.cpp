// The scene's post chain without a device: order by render index, the
// previous image handed on, disabled and imageless effects skipped, and who
// owns the effects.
#include "engine/graphics/IPostProcessingMaterial.h"
#include "engine/graphics/RenderTarget.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace
{
// One Draw call as the chain made it: which effect drew, and the image it was handed.
struct Recorded
{
    std::string Name;
    RenderTarget* Previous;
};

// Shared by every FakeEffect; PostChain::SetUp empties it, so each test sees only its own draws.
std::vector<Recorded>& Draws()
{
    static std::vector<Recorded> draws;
    return draws;
}

// An effect that needs no device. It counts Initialize calls, logs each Draw, and reports its
// by-value target as its image, or no image when withImage is false. pDeleted, when given, counts
// destructions so ownership can be checked.
class FakeEffect final : public IPostProcessingMaterial
{
public:
    FakeEffect(std::string name, int renderIndex, bool withImage = true, int* pDeleted = nullptr)
        : m_Name(std::move(name)), m_Image(nullptr), m_WithImage(withImage), m_pDeleted(pDeleted)
    {
        m_RenderIndex = renderIndex;
    }
    ~FakeEffect() override
    {
        if (m_pDeleted)
            ++*m_pDeleted;
    }
    void Initialize(const SceneContext&) override { ++Initialized; }
    RenderTarget* GetRenderTarget() const override
    {
        // The target is a member, so const_cast hands the chain a stable non-const pointer to it.
        return m_WithImage ? const_cast<RenderTarget*>(&m_Image) : nullptr;
    }
    void Draw(const SceneContext&, RenderTarget* pPrevious) override { Draws().push_back({m_Name, pPrevious}); }
    Scale GetScale() const override { return {1.0f, 1.0f}; }
    int Initialized = 0;

private:
    std::string m_Name;
    RenderTarget m_Image;
    bool m_WithImage;
    int* m_pDeleted;
};

class PostChain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pScene = MakeRunningScene();
        Draws().clear();
    }
    // Releasing the scenes also frees the effects a test left listed.
    void TearDown() override { ReleaseScenes(); }
    TestScene* m_pScene = nullptr;
};
}

TEST_F(PostChain, DrawsByRenderIndexEachReadingThePreviousImage)
{
    auto* pSecond = new FakeEffect("second", 2);
    auto* pFirst = new FakeEffect("first", 1);
    m_pScene->AddPostProcessingEffect(pSecond);
    m_pScene->AddPostProcessingEffect(pFirst);
    EXPECT_EQ(pSecond->Initialized, 1);
    // Adding an effect that is already listed neither lists it again nor initialises it a second
    // time.
    m_pScene->AddPostProcessingEffect(pSecond);
    EXPECT_EQ(m_pScene->GetPostProcessingEffects().size(), 2u);
    EXPECT_EQ(pSecond->Initialized, 1);

    m_pScene->RootUpdate();
    m_pScene->RootDraw();
    // Drawn by render index, not by the order added: first (1) then second (2).
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].Name, "first");
    EXPECT_EQ(Draws()[0].Previous, nullptr); // no application: no initial target
    EXPECT_EQ(Draws()[1].Name, "second");
    EXPECT_EQ(Draws()[1].Previous, pFirst->GetRenderTarget());
}

TEST_F(PostChain, SkipsDisabledEffectsAndPassesOnPastOnesWithoutAnImage)
{
    auto* pA = new FakeEffect("a", 1);
    auto* pBroken = new FakeEffect("broken", 2, false);
    auto* pOff = new FakeEffect("off", 3);
    auto* pB = new FakeEffect("b", 4);
    pOff->SetEnabled(false);
    for (IPostProcessingMaterial* pEffect :
         {static_cast<IPostProcessingMaterial*>(pB), static_cast<IPostProcessingMaterial*>(pOff),
          static_cast<IPostProcessingMaterial*>(pBroken), static_cast<IPostProcessingMaterial*>(pA)})
        m_pScene->AddPostProcessingEffect(pEffect);
    m_pScene->RootUpdate();
    m_pScene->RootDraw();
    // a(1), broken(2) and b(4) draw; off(3) is disabled and skipped.
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_EQ(Draws()[1].Name, "broken");
    EXPECT_EQ(Draws()[2].Name, "b");
    // broken has no image, so b receives a's target, the last image the chain had.
    EXPECT_EQ(Draws()[2].Previous, pA->GetRenderTarget());
}

TEST_F(PostChain, RemovedEffectsGoBackToTheCallerListedOnesDieWithTheScene)
{
    int deleted = 0;
    auto* pKept = new FakeEffect("kept", 1, true, &deleted);
    auto* pRemoved = new FakeEffect("removed", 2, true, &deleted);
    m_pScene->AddPostProcessingEffect(pKept);
    m_pScene->AddPostProcessingEffect(pRemoved);
    m_pScene->RemovePostProcessingEffect(pRemoved);
    m_pScene->RemovePostProcessingEffect(pRemoved); // not listed: nothing
    EXPECT_EQ(m_pScene->GetPostProcessingEffects().size(), 1u);
    // Releasing the scene deletes only the listed effect; the removed one belongs to the test
    // again and is deleted by hand below.
    ReleaseScenes();
    EXPECT_EQ(deleted, 1);
    delete pRemoved;
    EXPECT_EQ(deleted, 2);
}

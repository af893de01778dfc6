// The processing component read from JSON: which members make effects, how
// "Enabled" is read, and what is written back. No device: the effects are
// listed in the scene but draw nothing.
#include "game/json/JsonHelpers.h"
#include "game/registry/EditorRegistry.h"
#include "game/registry/PostEffectRegistry.h"
#include "gameplay/posteffects/PostBloom.h"
#include "gameplay/posteffects/PostProcessingComponent.h"
#include "gameplay/posteffects/PostProcessingComponentEditor.h"
#include "gameplay/posteffects/PostScanline.h"
#include "gameplay/posteffects/RegisterGameplayPostEffects.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using namespace scenetest;

namespace
{
// Each test registers the game's effects, starts a running scene and reads one component through
// Read. TearDown deletes the editor before the component it inspects.
class Processing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGameplayPostEffects();
        m_pScene = MakeRunningScene();
    }
    void TearDown() override
    {
        // Tests that hand the component to a GameObject set both pointers to null, so these
        // deletes then do nothing.
        delete m_pEditor;
        delete m_pComponent;
        ReleaseScenes();
    }

    // The component's object read through its registered inspector.
    void Read(const char* json)
    {
        m_pComponent = new PostProcessingComponent();
        // The editor registered for the "Processing" key is created for the component. The
        // dynamic_cast gives null if that editor is of another type.
        m_pEditor = dynamic_cast<PostProcessingComponentEditor*>(
            EditorRegistry::CreateEditor("Processing", static_cast<BaseComponent*>(m_pComponent)));
        ASSERT_NE(m_pEditor, nullptr);
        rapidjson::Document document;
        document.Parse(json);
        ASSERT_FALSE(document.HasParseError());
        // Deserializing adds the component's effects to the running scene's list, which Effects
        // returns.
        m_pEditor->Deserialize(document);
    }

    const std::vector<IPostProcessingMaterial*>& Effects() const { return m_pScene->GetPostProcessingEffects(); }

    TestScene* m_pScene = nullptr;
    PostProcessingComponent* m_pComponent = nullptr;
    PostProcessingComponentEditor* m_pEditor = nullptr;
};
}

TEST_F(Processing, TheGameRegistersItsThreeEffects)
{
    const std::vector<std::string> keys = PostEffectRegistry::Keys();
    for (const char* key : {"Bloom", "Scanline", "VHSAberation"})
    {
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
        IPostProcessingMaterial* pEffect = PostEffectRegistry::Create(key);
        ASSERT_NE(pEffect, nullptr);
        // Effects made by the registry start enabled.
        EXPECT_TRUE(pEffect->IsEnabled());
        delete pEffect;
    }
}

TEST_F(Processing, AnEmptyBloomMemberAddsOneEnabledDefaultBloom)
{
    Read(R"({"id": 7, "editorOnly": false, "Bloom": {}})");
    ASSERT_EQ(Effects().size(), 1u);
    auto* pBloom = dynamic_cast<PostBloom*>(Effects()[0]);
    ASSERT_NE(pBloom, nullptr);
    EXPECT_TRUE(pBloom->IsEnabled());
    EXPECT_FLOAT_EQ(pBloom->GetIntensity(), 0.675f);
    EXPECT_EQ(m_pComponent->GetEffects().size(), 1u);
    EXPECT_EQ(m_pEditor->GetEntries().size(), 1u);
}

TEST_F(Processing, EnabledIsTrueOnlyForTheLiteralTrue)
{
    // "Enabled": 1 is a number, not a boolean, so the VHS effect ends up disabled. The misspelled
    // "smoothness" key is not read, so the default 0.2 stays, and intensity keeps its default of
    // 0.1.
    Read(R"({"Scanline": {"Enabled": false, "scanlines": 12, "smoothness": 9}, "VHSAberation": {"Enabled": 1},
             "Bloom": {"Enabled": true, "intensity": 2}})");
    ASSERT_EQ(Effects().size(), 3u);
    auto* pScanline = dynamic_cast<PostScanline*>(m_pEditor->GetEntries()[0].pEffect);
    ASSERT_NE(pScanline, nullptr);
    EXPECT_FALSE(pScanline->IsEnabled());
    EXPECT_FLOAT_EQ(pScanline->m_Scanlines, 12.0f);
    EXPECT_FLOAT_EQ(pScanline->m_Smoothnes, 0.2f) << "only \"smoothnes\" is read";
    EXPECT_FLOAT_EQ(pScanline->m_Intensity, 0.1f);
    EXPECT_FALSE(m_pEditor->GetEntries()[1].pEffect->IsEnabled());
    EXPECT_TRUE(m_pEditor->GetEntries()[2].pEffect->IsEnabled());
}

TEST_F(Processing, UnknownDuplicateAndNonObjectMembersNeverTouchAnotherEffect)
{
    // The document keeps duplicate keys. Only the first Bloom and the first Scanline are used, and
    // "Fog" has no registered effect. The entries follow the order of first appearance: Bloom,
    // then Scanline.
    Read(R"({"Bloom": {"intensity": 1.5}, "Fog": {}, "Scanline": {"intensity": 0.7},
             "Bloom": {"intensity": 9, "Enabled": false}, "Scanline": 5})");
    ASSERT_EQ(Effects().size(), 2u);
    ASSERT_EQ(m_pEditor->GetEntries().size(), 2u);
    auto* pBloom = dynamic_cast<PostBloom*>(m_pEditor->GetEntries()[0].pEffect);
    auto* pScanline = dynamic_cast<PostScanline*>(m_pEditor->GetEntries()[1].pEffect);
    ASSERT_TRUE(pBloom && pScanline);
    EXPECT_FLOAT_EQ(pBloom->GetIntensity(), 1.5f);
    EXPECT_TRUE(pBloom->IsEnabled());
    EXPECT_FLOAT_EQ(pScanline->m_Intensity, 0.7f);
    EXPECT_TRUE(pScanline->IsEnabled());
    // CreateEffect returns false for an unregistered key and true for a known key that is already
    // in use. In that case the scene's list does not grow.
    EXPECT_FALSE(m_pEditor->CreateEffect("Fog"));
    EXPECT_TRUE(m_pEditor->CreateEffect("Bloom")); // taken: the new one is deleted again
    EXPECT_EQ(Effects().size(), 2u);
}

TEST_F(Processing, ANonObjectValueGivesDefaults)
{
    // A value that is not an object still creates the effect, with its default settings.
    Read(R"({"Bloom": 5})");
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_TRUE(Effects()[0]->IsEnabled());
    EXPECT_FLOAT_EQ(dynamic_cast<PostBloom*>(Effects()[0])->GetIntensity(), 0.675f);
}

TEST_F(Processing, WritesEachEffectsMembersThenEnabled)
{
    Read(R"({"id": 3, "Scanline": {"Enabled": false}, "Bloom": {}})");
    rapidjson::Document document(rapidjson::kObjectType);
    // Serialize writes a "Processing" object in which the effects come last, in entry order. Each
    // effect writes its own members and then "Enabled".
    m_pEditor->Serialize(document, document.GetAllocator());
    ASSERT_TRUE(document.HasMember("Processing"));
    const rapidjson::Value& object = document["Processing"];
    const auto names = [](const rapidjson::Value& value)
    {
        std::vector<std::string> list;
        for (auto m = value.MemberBegin(); m != value.MemberEnd(); ++m)
            list.push_back(m->name.GetString());
        return list;
    };
    const std::vector<std::string> top = names(object);
    // This guard keeps top.size() - 2 from wrapping below zero.
    ASSERT_GE(top.size(), 2u);
    EXPECT_EQ(top[top.size() - 2], "Scanline");
    EXPECT_EQ(top.back(), "Bloom");
    EXPECT_EQ(names(object["Scanline"]), (std::vector<std::string>{"scanlines", "intensity", "smoothnes", "Enabled"}));
    EXPECT_FALSE(object["Scanline"]["Enabled"].GetBool());
    EXPECT_EQ(names(object["Bloom"]), (std::vector<std::string>{"intensity", "Enabled"}));
    EXPECT_NEAR(object["Bloom"]["intensity"].GetDouble(), 0.675, 1e-6);
    EXPECT_TRUE(object["Bloom"]["Enabled"].GetBool());
}

TEST_F(Processing, PreviewGatesTheEffectsWhileEditing)
{
    Read(R"({"Bloom": {}, "Scanline": {"Enabled": false}})");
    SceneContext context;
    // Without preview, Update turns every effect off. With preview on, each effect gets back its
    // stored Enabled value.
    m_pEditor->Update(context);
    EXPECT_FALSE(Effects()[0]->IsEnabled());
    m_pEditor->SetPreview(true);
    m_pEditor->Update(context);
    EXPECT_TRUE(m_pEditor->GetEntries()[0].pEffect->IsEnabled());
    EXPECT_FALSE(m_pEditor->GetEntries()[1].pEffect->IsEnabled());
}

TEST_F(Processing, TwoComponentsEachAddTheirOwnBloom)
{
    Read(R"({"Bloom": {}})");
    // RemoveEffect takes the effect out of the scene without deleting it, since the test deletes
    // pBloom itself. A second call with the same key changes nothing.
    PostProcessingComponent second;
    IPostProcessingMaterial* pBloom = PostEffectRegistry::Create("Bloom");
    EXPECT_TRUE(second.AddEffect(pBloom, "Bloom"));
    EXPECT_EQ(Effects().size(), 2u);
    second.RemoveEffect("Bloom");
    second.RemoveEffect("Bloom");
    EXPECT_EQ(Effects().size(), 1u);
    delete pBloom;
}

// An object deleted while its level goes on (as the editor deletes and
// rebuilds objects) takes its effects out of the scene; read again, the
// object brings one set back, not a second beside the first.
TEST_F(Processing, AnObjectDeletedInARunningSceneTakesItsEffectsWithIt)
{
    Read(R"({"Bloom": {}, "Scanline": {}})");
    ASSERT_EQ(Effects().size(), 2u);
    auto* pObject = new GameObject();
    // The object now holds the component. The editor is deleted and both pointers cleared, so
    // TearDown frees nothing twice.
    pObject->AddComponent(m_pComponent);
    m_pScene->AddChild(pObject);
    delete m_pEditor;
    m_pEditor = nullptr;
    m_pComponent = nullptr;
    m_pScene->RemoveChild(pObject);
    // The effects are checked only after RootUpdate, which completes the removal.
    m_pScene->RootUpdate();
    EXPECT_TRUE(Effects().empty());

    // A fresh component read from the same JSON adds two effects, not four, so no leftovers from
    // the first object remain listed.
    Read(R"({"Bloom": {}, "Scanline": {}})");
    EXPECT_EQ(Effects().size(), 2u);
}

// At a scene's end the scene deletes what is still listed, after its
// objects: each effect is deleted once (the sanitizer build tells a second).
TEST_F(Processing, ASceneEndingWithTheObjectDeletesEachEffectOnce)
{
    Read(R"({"Bloom": {}})");
    auto* pObject = new GameObject();
    pObject->AddComponent(m_pComponent);
    m_pScene->AddChild(pObject);
    delete m_pEditor;
    m_pEditor = nullptr;
    m_pComponent = nullptr;
    // The scene also owns an effect that no component added.
    m_pScene->AddPostProcessingEffect(PostEffectRegistry::Create("Scanline"));
    EXPECT_EQ(Effects().size(), 2u);
    ReleaseScenes();
    m_pScene = nullptr;
}

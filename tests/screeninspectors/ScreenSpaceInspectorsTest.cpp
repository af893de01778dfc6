// The sprite and text inspectors: their members with the defaults of
// absent keys, wrong types treated as absent, and the written order.
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/scene/GameObject.h"
#include "game/editor/RegisterEngineTypes.h"
#include "game/editor/SpriteComponentEditor.h"
#include "game/editor/TextComponentEditor.h"
#include "game/json/JsonHelpers.h"
#include "game/registry/ComponentRegistry.h"
#include "game/registry/EditorRegistry.h"
#include "tests/support/InspectorJson.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// The registry's creator and inspector for a key, on an object of its own.
template <typename T, typename TEditor>
struct Registered
{
    explicit Registered(const std::string& key)
    {
        // Runs for every test's instance, before either registry is asked for the key.
        RegisterEngineTypes();
        BaseComponent* pComponent = ComponentRegistry::Create(key);
        // dynamic_cast gives nullptr if the key creates some other component type, and the EXPECT
        // below reports the key.
        pTarget = dynamic_cast<T*>(pComponent);
        EXPECT_NE(nullptr, pTarget) << key;
        // The component is attached to this struct's own object, so the editor works on a
        // component that has an owner.
        object.AddComponent(pComponent);
        // The editor is cast to its concrete type and held in a unique_ptr. Members are destroyed
        // in reverse order, so the editor goes before the object it edits.
        pEditor.reset(dynamic_cast<TEditor*>(EditorRegistry::CreateEditor(key, pComponent)));
        // This check is non-fatal; each test follows with ASSERT_TRUE on pEditor before using it.
        EXPECT_NE(nullptr, pEditor) << key;
    }
    GameObject object;
    T* pTarget = nullptr;
    std::unique_ptr<TEditor> pEditor;
};
}

TEST(SpriteComponentEditor, AbsentMembersKeepTheCreatorsDefaults)
{
    Registered<SpriteComponent, SpriteComponentEditor> sprite("Sprite");
    ASSERT_TRUE(sprite.pEditor);
    // An empty object, so every member is absent.
    sprite.pEditor->DeserializeFields(ParseTestJson("{}"));
    EXPECT_EQ(L"", sprite.pTarget->GetSpriteAsset());
    EXPECT_EQ(XMFLOAT2(0.5f, 0.5f), sprite.pTarget->GetPivot());
    EXPECT_EQ(XMFLOAT4(1, 1, 1, 1), sprite.pTarget->GetColor());
    EXPECT_FLOAT_EQ(0.0f, sprite.pTarget->GetLayer());
    // All four members are written, absent ones included, in the order SpriteAsset, Pivot, Color,
    // Layer, and every number gets a decimal point.
    EXPECT_EQ(R"({"SpriteAsset":"","Pivot":[0.5,0.5],"Color":[1.0,1.0,1.0,1.0],"Layer":0.0})",
              WrittenFields(*sprite.pEditor));
}

TEST(SpriteComponentEditor, ReadsItsMembersAndLeavesTheLayerUnclamped)
{
    Registered<SpriteComponent, SpriteComponentEditor> sprite("Sprite");
    ASSERT_TRUE(sprite.pEditor);
    // Numbers given as integers (0, 1, 20000) are read into floats.
    sprite.pEditor->DeserializeFields(ParseTestJson(R"({"SpriteAsset": "Resources/Textures/Button.png", "Pivot": [0, 1],
                                                "Color": [0.5, 0.25, 1, 0.75], "Layer": 20000})"));
    EXPECT_EQ(L"Resources/Textures/Button.png", sprite.pTarget->GetSpriteAsset());
    EXPECT_EQ(XMFLOAT2(0, 1), sprite.pTarget->GetPivot());
    EXPECT_EQ(XMFLOAT4(0.5f, 0.25f, 1, 0.75f), sprite.pTarget->GetColor());
    // 20000 is stored as given, with no clamp to any layer range.
    EXPECT_FLOAT_EQ(20000.0f, sprite.pTarget->GetLayer());
    EXPECT_FLOAT_EQ(0.0f, sprite.pTarget->GetDepth()); // above the highest layer
    EXPECT_EQ(nullptr, sprite.pTarget->GetTexture());  // loaded when attached
    EXPECT_EQ(
        R"({"SpriteAsset":"Resources/Textures/Button.png","Pivot":[0.0,1.0],"Color":[0.5,0.25,1.0,0.75],"Layer":20000.0})",
        WrittenFields(*sprite.pEditor));
}

TEST(SpriteComponentEditor, MembersOfTheWrongTypeAreTreatedAsAbsent)
{
    LogCapture log;
    Registered<SpriteComponent, SpriteComponentEditor> sprite("Sprite");
    ASSERT_TRUE(sprite.pEditor);
    // Each member has the wrong shape: a number for the asset, one element for a two-element
    // pivot, a string for the colour and an array for the layer.
    sprite.pEditor->DeserializeFields(
        ParseTestJson(R"({"SpriteAsset": 3, "Pivot": [1], "Color": "red", "Layer": [5]})"));
    EXPECT_EQ(L"", sprite.pTarget->GetSpriteAsset());
    EXPECT_EQ(XMFLOAT2(0.5f, 0.5f), sprite.pTarget->GetPivot());
    EXPECT_EQ(XMFLOAT4(1, 1, 1, 1), sprite.pTarget->GetColor());
    EXPECT_FLOAT_EQ(0.0f, sprite.pTarget->GetLayer());
    // Wrong types fall back silently, with no message box.
    EXPECT_TRUE(log.Boxes().empty());
}

TEST(TextComponentEditor, ReadsItsMembersAndKeepsTheCentredPivotWhenAbsent)
{
    Registered<TextComponent, TextComponentEditor> text("Text");
    ASSERT_TRUE(text.pEditor);
    // No Pivot key is given.
    text.pEditor->DeserializeFields(
        ParseTestJson(R"({"FontAsset": "Resources/Fonts/DejaVuSans_24.fnt", "Text": "Points: 0",
                                              "Color": [1, 0, 0, 1]})"));
    EXPECT_EQ(L"Resources/Fonts/DejaVuSans_24.fnt", text.pTarget->GetFontAsset());
    EXPECT_EQ(L"Points: 0", text.pTarget->GetText());
    EXPECT_EQ(XMFLOAT4(1, 0, 0, 1), text.pTarget->GetColor());
    // The absent pivot keeps its centred default of (0.5, 0.5).
    EXPECT_EQ(XMFLOAT2(0.5f, 0.5f), text.pTarget->GetPivot());
    EXPECT_EQ(nullptr, text.pTarget->GetFont()); // loaded when attached
    // Text members are written in the order FontAsset, Text, Color, Pivot.
    EXPECT_EQ(
        R"({"FontAsset":"Resources/Fonts/DejaVuSans_24.fnt","Text":"Points: 0","Color":[1.0,0.0,0.0,1.0],"Pivot":[0.5,0.5]})",
        WrittenFields(*text.pEditor));
}

TEST(TextComponentEditor, WrongTypesAreAbsentAndBytesRoundTrip)
{
    LogCapture log;
    Registered<TextComponent, TextComponentEditor> text("Text");
    ASSERT_TRUE(text.pEditor);
    // UTF-8 "café – " and a byte (0xFF) that is no UTF-8 at all.
    text.pEditor->DeserializeFields(
        ParseTestJson("{\"FontAsset\": [\"x\"], \"Text\": \"caf\\u00e9 \\u2013 \xFF\", \"Pivot\": {\"x\": 0}}"));
    EXPECT_EQ(L"", text.pTarget->GetFontAsset());
    EXPECT_EQ(XMFLOAT2(0.5f, 0.5f), text.pTarget->GetPivot());
    // One character per byte of the text, written back byte for byte; what
    // is drawn are its characters, the stray byte as Latin-1.
    EXPECT_EQ(11u, text.pTarget->GetText().size());
    // The size check above counts 11 bytes: 3 for "caf", 2 for the accented e, 1 space, 3 for the
    // dash, 1 space and the lone byte.
    EXPECT_EQ(L"caf\u00e9 \u2013 \u00ff", text.pTarget->GetDisplayText());
    EXPECT_NE(std::string::npos, WrittenFields(*text.pEditor).find("\"Text\":\"caf\xC3\xA9 \xE2\x80\x93 \xFF\""));
    EXPECT_TRUE(log.Boxes().empty());
}

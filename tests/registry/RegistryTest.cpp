/*
 * Checks the type registries after the game's start-up registration plus one test-only type. The
 * tests cover lookup by exact key with a retry that appends "Component", the warning for unknown
 * keys, and inspectors refused for targets of the wrong kind. They also check that every
 * registered type and its inspector match by key in both directions, that each component inspector
 * reads, draws and writes, and how a material entry of unknown type is read. SetUpTestSuite fills
 * the registries once, and all tests share them.
 */
#include "engine/graphics/Material.h"
#include "engine/scene/GameObject.h"
#include "game/editor/EditorBase.h"
#include "game/json/JsonHelpers.h"
#include "game/registry/ComponentRegistry.h"
#include "game/registry/EditorRegistry.h"
#include "game/registry/EditorWindowRegistry.h"
#include "game/registry/MaterialRegistry.h"
#include "game/registry/PostEffectRegistry.h"
#include "game/registry/TypeRegistration.h"
#include "game/scene/MaterialEntry.h"
#include "game/scene/MaterialEntryReader.h"
#include "main/RegisterGameTypes.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// A component with no members of its own; it exists only to own a key ending in "Component".
class Probe : public BaseComponent
{
};
class ProbeEditor : public EditorBase<Probe>
{
public:
    ProbeEditor(const std::string& name, Probe* pTarget) : EditorBase<Probe>(name, pTarget) {}
    void DrawContents() override {}
};

// The registries are process-wide, so registration is done once per suite rather than in each
// test's SetUp.
class Registries : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterGameTypes();
        // Stands for a type whose key ends in "Component", to reach the retry.
        TypeRegistration::Component<Probe, ProbeEditor>("ProbeComponent");
    }
};
}

TEST_F(Registries, LookupsAreExactThenRetryWithComponentThenWarn)
{
    struct Row
    {
        const char* key;
        bool found;
    };
    // "Probe" is found only because the lookup retries with "Component" appended; no other key in
    // the table matches after that retry.
    const Row rows[] = {
        {"ProbeComponent", true},
        {"Probe", true},               // retried as "ProbeComponent"
        {"probe", false},              // case-sensitive
        {"CharacterComponent", false}, // a class name is no key
        {"", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.key);
        LogCapture log;
        std::unique_ptr<BaseComponent> pComponent(ComponentRegistry::Create(row.key));
        EXPECT_EQ(pComponent != nullptr, row.found);
        // For the unfound rows pComponent is null, so this also expects an unknown key to be
        // refused before the missing target matters.
        std::unique_ptr<Editor> pEditor(EditorRegistry::CreateEditor(row.key, pComponent.get()));
        EXPECT_EQ(pEditor != nullptr, row.found);
        if (row.found)
        {
            // Even when asked for "Probe", the inspector carries the registered key, which shows
            // the retry took place.
            EXPECT_EQ(pEditor->GetName(), "ProbeComponent");
            EXPECT_TRUE(log.Lines().empty());
        }
        else
        {
            // Widens the key char by char, which is enough for these ASCII keys; for "" the
            // expected text has two spaces between "type" and "not".
            const std::wstring warning = L"Object of type " +
                                         std::wstring(row.key, row.key + std::char_traits<char>::length(row.key)) +
                                         L" not serializeable!";
            EXPECT_TRUE(log.Contains(warning));
        }
    }
}

TEST_F(Registries, InspectorsOnlyForTargetsOfTheirKind)
{
    LogCapture log;
    Probe probe;
    // A known key with a null target gives no inspector, but unlike an unknown key it logs
    // nothing.
    EXPECT_EQ(EditorRegistry::CreateEditor("ProbeComponent", static_cast<BaseComponent*>(nullptr)), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // A component key asked for a material: refused like an unknown key.
    Material* pNoMaterial = reinterpret_cast<Material*>(&probe); // never dereferenced
    // The cast only selects the Material overload of CreateEditor; the probe's memory is never
    // read as a material.
    EXPECT_EQ(EditorRegistry::CreateEditor("ProbeComponent", pNoMaterial), nullptr);
    EXPECT_TRUE(log.Contains(L"Object of type ProbeComponent not serializeable!"));
}

TEST_F(Registries, UnknownPostEffectIsSilent)
{
    LogCapture log;
    // Unlike component lookups, an unknown post effect or editor window name gives null without
    // any log line.
    EXPECT_EQ(PostEffectRegistry::Create("Blooom"), nullptr);
    EXPECT_EQ(EditorWindowRegistry::Create("Nothing", nullptr), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Registries, EveryRegisteredTypeHasAnInspectorNamedByItsKey)
{
    for (const std::string& key : ComponentRegistry::Keys())
    {
        SCOPED_TRACE(key);
        EXPECT_TRUE(EditorRegistry::Contains(key, EditorTarget::Component));
        GameObject object;
        BaseComponent* pComponent = ComponentRegistry::Create(key);
        ASSERT_NE(pComponent, nullptr);
        // The component is handed to the object, as in a scene, and is not deleted by the test.
        object.AddComponent(pComponent);
        std::unique_ptr<Editor> pEditor(EditorRegistry::CreateEditor(key, pComponent));
        ASSERT_NE(pEditor, nullptr);
        EXPECT_EQ(pEditor->GetName(), key);
    }
    // Guards against the material loop below passing with no keys at all.
    EXPECT_TRUE(MaterialRegistry::Contains("DiffuseMaterial"));
    for (const std::string& key : MaterialRegistry::Keys())
    {
        SCOPED_TRACE(key);
        EXPECT_TRUE(EditorRegistry::Contains(key, EditorTarget::Material));
        std::unique_ptr<Material> pMaterial(MaterialRegistry::Create(key));
        ASSERT_NE(pMaterial, nullptr);
        std::unique_ptr<Editor> pEditor(EditorRegistry::CreateEditor(key, pMaterial.get()));
        ASSERT_NE(pEditor, nullptr);
        // Both colour multipliers share one inspector and its name.
        EXPECT_EQ(pEditor->GetName(), key == "SkinnedColorMultiplierMaterial" ? "ColorMultiplierMaterial" : key);
        // A material entry's inspector reading an entry without its own keys.
        pEditor->Deserialize(rapidjson::Value(rapidjson::kObjectType));
    }
    for (const std::string& key : PostEffectRegistry::Keys())
        EXPECT_TRUE(EditorRegistry::Contains(key, EditorTarget::PostEffect)) << key;
    // And no inspector without its type.
    for (const std::string& key : EditorRegistry::Keys(EditorTarget::Component))
        EXPECT_TRUE(ComponentRegistry::Contains(key)) << key;
    for (const std::string& key : EditorRegistry::Keys(EditorTarget::Material))
        EXPECT_TRUE(MaterialRegistry::Contains(key)) << key;
    for (const std::string& key : EditorRegistry::Keys(EditorTarget::PostEffect))
        EXPECT_TRUE(PostEffectRegistry::Contains(key)) << key;
}

TEST_F(Registries, EveryComponentInspectorPanelDraws)
{
    HeadlessImGui gui;
    for (const std::string& key : ComponentRegistry::Keys())
    {
        SCOPED_TRACE(key);
        GameObject object;
        BaseComponent* pComponent = ComponentRegistry::Create(key);
        object.AddComponent(pComponent);
        std::unique_ptr<Editor> pEditor(EditorRegistry::CreateEditor(key, pComponent));
        ASSERT_NE(pEditor, nullptr);
        // A read of an empty record first, as a scene without the type's keys.
        pEditor->Deserialize(rapidjson::Value(rapidjson::kObjectType));
        // Each of the three frames expects Draw to return false for an untouched panel.
        gui.Frames(3, [&] { EXPECT_FALSE(pEditor->Draw()); });
        rapidjson::Document written(rapidjson::kObjectType);
        pEditor->Serialize(written, written.GetAllocator());
        // The written record must hold a member named by the type's key.
        EXPECT_TRUE(written.HasMember(key.c_str()));
    }
}

TEST_F(Registries, MaterialEntryOfAnUnknownTypeIsWarnedTwiceAndKeepsNothing)
{
    rapidjson::Document document;
    // 4294967295 is the largest 32-bit unsigned value, so the id check shows it is read without
    // truncation.
    document.Parse(R"({"id": 4294967295, "name": "Glass", "type": "NoSuchMaterial", "DiffuseMap": "x.dds"})");
    LogCapture log;
    MaterialEntry entry;
    // The read succeeds and keeps id, name and type even though neither a material nor an
    // inspector can be made.
    EXPECT_TRUE(JsonReadMaterialEntry(entry, document));
    EXPECT_EQ(entry.Id, 4294967295u);
    EXPECT_EQ(entry.Name, "Glass");
    EXPECT_EQ(entry.Type, "NoSuchMaterial");
    EXPECT_EQ(entry.Material, nullptr);
    EXPECT_EQ(entry.Editor, nullptr);
    int warnings = 0;
    for (const std::wstring& line : log.Lines())
        warnings += line.find(L"Object of type NoSuchMaterial not serializeable!") != std::wstring::npos ? 1 : 0;
    EXPECT_EQ(warnings, 2);

    // A component key is no material type either.
    document.Parse(R"({"type": "ProbeComponent"})");
    MaterialEntry component;
    EXPECT_TRUE(JsonReadMaterialEntry(component, document));
    EXPECT_EQ(component.Editor, nullptr);

    MaterialEntry skipped;
    skipped.Name = "kept";
    // An array is not an object, so the read fails and the entry's existing name stays unchanged.
    document.Parse(R"([1, 2])");
    EXPECT_FALSE(JsonReadMaterialEntry(skipped, document));
    EXPECT_EQ(skipped.Name, "kept");
}

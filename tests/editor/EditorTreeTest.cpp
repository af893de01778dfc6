/*
 * Tests inspectors built on Editor and EditorBase. A field table drives Serialize and Deserialize,
 * record ids re-key components through PendingReferences so PointerReference fields resolve once
 * Drain runs, and the editor-only flag decides whether destroying an inspector removes its
 * component. Panel tests find header controls inside each editor's ID scope in a headless ImGui
 * context, and a material inspector counts how often its contents are drawn. Editor ids come from
 * one counter shared by the whole run.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "game/editor/EditorBase.h"
#include "game/editor/MaterialEditor.h"
#include "game/editor/PointerReferenceField.h"
#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/InspectorJson.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
// A component with one field of each kind the table handles: float, unsigned, bool, wide string
// and two pointer references.
class Spinner : public BaseComponent
{
public:
    float Speed = 1.0f;
    unsigned int Lives = 3;
    bool Loop = false;
    std::wstring Label = L"spin";
    PointerReference<TransformComponent> Pivot;
    PointerReference<Spinner> Next;
};
}

// Gives the reference templates the name "Spinner" for Spinner references.
template <>
struct ReferenceClassName<Spinner>
{
    static constexpr const char* Value = "Spinner";
};

namespace
{
// An inspector as a component type's inspector is written: one field table;
// its panel shows three of the rows.
class SpinnerEditor : public EditorBase<Spinner>
{
public:
    SpinnerEditor(const std::string& name, Spinner* pTarget) : EditorBase<Spinner>(name, pTarget, Fields) {}

private:
    // All six fields are read and written; the second list names the only rows the panel draws.
    static inline const Table Fields{{
                                         Field::Of<&Spinner::Speed>("Speed"),
                                         Field::Of<&Spinner::Lives>("Lives"),
                                         Field::Of<&Spinner::Loop>("Loop"),
                                         Field::Of<&Spinner::Label>("Label"),
                                         Field::Of<&Spinner::Pivot>("Pivot"),
                                         Field::Of<&Spinner::Next>("Next"),
                                     },
                                     {"Speed", "Pivot", "Next"}};
};

// Built without a field table; its contents are one fixed line of text.
class TransformEditor : public EditorBase<TransformComponent>
{
public:
    TransformEditor(const std::string& name, TransformComponent* pTarget)
        : EditorBase<TransformComponent>(name, pTarget)
    {
    }
    void DrawContents() override { ImGui::Text("transform"); }
};

// Reads a {"Spinner": {...}} record the way the scene reader does: create,
// attach, let the inspector read.
struct Loaded
{
    Spinner* pSpinner;
    std::unique_ptr<SpinnerEditor> pEditor;
};

// Returns the raw spinner, owned by the object, and the inspector, owned by the caller; references
// in the record stay pending until PendingReferences::Drain.
Loaded Load(GameObject& object, const rapidjson::Value& record)
{
    auto* pSpinner = new Spinner();
    object.AddComponent(pSpinner);
    auto pEditor = std::make_unique<SpinnerEditor>("Spinner", pSpinner);
    pEditor->Deserialize(record);
    return {pSpinner, std::move(pEditor)};
}
}

TEST(EditorTree, LabelsCarryTheCounter)
{
    // The counter is shared by the whole run, so ids are checked relative to its value on entry.
    const int before = Editor::EditorCounter;
    GameObject object;
    // A null target is accepted for construction and for the queries below.
    SpinnerEditor first("BoxJump", nullptr);
    SpinnerEditor second("BoxJump", nullptr);
    EXPECT_EQ(first.GetUniqueId(), before);
    EXPECT_EQ(first.GetUniqueLabel(), "BoxJump" + std::to_string(before));
    EXPECT_EQ(second.GetUniqueId(), before + 1);
    EXPECT_TRUE(first.IsOpen());
    EXPECT_FALSE(first.IsEditorOnly());
    EXPECT_FALSE(first.IsDeleteRequested());
    EXPECT_EQ(first.GetScene(), nullptr);
}

TEST(EditorTree, RoundTripThroughTheInspector)
{
    GameObject object;
    auto* pSpinner = new Spinner();
    object.AddComponent(pSpinner);
    pSpinner->Speed = 0.1f;
    // 4294967295 is the largest unsigned 32-bit value, to show Lives passes through JSON without
    // being cut.
    pSpinner->Lives = 4294967295u;
    pSpinner->Loop = true;
    pSpinner->Label = L"caf\u00e9";
    // Pivot points at the object's own transform, so after loading it must resolve back to it by
    // id.
    pSpinner->Pivot.Set(object.GetTransform());
    SpinnerEditor editor("Spinner", pSpinner);
    editor.SetEditorOnly(false);

    rapidjson::Document written(rapidjson::kObjectType);
    editor.Serialize(written, written.GetAllocator());
    const std::string text = JsonToString(written);
    // The record is keyed by the inspector's name and starts with id and editorOnly before the
    // table fields.
    EXPECT_EQ(
        text.find("{\"Spinner\":{\"id\":" + std::to_string(pSpinner->GetId()) + ",\"editorOnly\":false,\"Speed\":"), 0u)
        << text;

    GameObject copy;
    const Loaded loaded = Load(copy, written["Spinner"]);
    // Resolves the references read during Load: Pivot finds the transform by id, while Next stays
    // invalid like the source's.
    PendingReferences::Drain();
    EXPECT_EQ(loaded.pSpinner->Speed, 0.1f);
    EXPECT_EQ(loaded.pSpinner->Lives, 4294967295u);
    EXPECT_TRUE(loaded.pSpinner->Loop);
    EXPECT_EQ(loaded.pSpinner->Label, L"caf\uFFE9");
    // The fresh component took over the id, so the original lost its entry.
    EXPECT_EQ(loaded.pSpinner->GetId(), pSpinner->GetId());
    EXPECT_EQ(loaded.pSpinner->Pivot.Get(), object.GetTransform());
    EXPECT_FALSE(loaded.pSpinner->Next.IsValid());
}

TEST(EditorTree, RecordWithIdsRekeysAndReferencesFollow)
{
    // Two spinners that name each other and the first object's transform,
    // read as a prefab instance twice with different offsets.
    const rapidjson::Document file = ParseTestJson(R"({
        "a": {"id": 10, "editorOnly": false, "Next": 11, "Pivot": 1},
        "b": {"id": 11, "Next": 10, "Pivot": -1, "Speed": 3}})");
    // Offsets near both ends of the int range, yet with ids 10 and 11 added they still fit an int.
    const int offsets[] = {0, 2147483600, -2147483600};
    for (int offset : offsets)
    {
        SCOPED_TRACE(offset);
        PendingReferences::SetIdOffset(offset);
        GameObject object;
        // The transform takes record id 1 under the same offset, so "Pivot": 1 finds it.
        object.GetTransform()->SetId(PendingReferences::ApplyIdOffset(1));
        const Loaded a = Load(object, file["a"]);
        const Loaded b = Load(object, file["b"]);
        // The offset is reset before Drain, so resolution relies on the ids already offset during
        // loading.
        PendingReferences::SetIdOffset(0);
        PendingReferences::Drain();
        // The expected id is added in unsigned arithmetic to keep the test itself from signed
        // overflow: for -2147483600 it is 2147483696 + 10 = 2147483706, which converts back to
        // -2147483590.
        EXPECT_EQ(a.pSpinner->GetId(), static_cast<int>(10u + static_cast<unsigned int>(offset)));
        EXPECT_EQ(a.pSpinner->Next.Get(), b.pSpinner);
        EXPECT_EQ(b.pSpinner->Next.Get(), a.pSpinner);
        EXPECT_EQ(a.pSpinner->Pivot.Get(), object.GetTransform());
        // "Pivot": -1 matches no object, so b's pivot resolves to null.
        EXPECT_EQ(b.pSpinner->Pivot.Get(), nullptr);
        EXPECT_EQ(b.pSpinner->Speed, 3.0f);
        EXPECT_EQ(a.pSpinner->Speed, 1.0f); // absent: the default stays
    }
}

TEST(EditorTree, RecordWithoutIdKeepsTheRandomId)
{
    GameObject object;
    // The id is a string here, so it is not taken, while Speed still is.
    const rapidjson::Document file = ParseTestJson(R"({"Speed": 2, "id": "12"})");
    auto* pSpinner = new Spinner();
    const int randomId = pSpinner->GetId();
    object.AddComponent(pSpinner);
    SpinnerEditor editor("Spinner", pSpinner);
    editor.Deserialize(file);
    EXPECT_EQ(pSpinner->GetId(), randomId);
    EXPECT_EQ(pSpinner->Speed, 2.0f);
}

TEST(EditorTree, EditorOnlyComponentsLeaveWithTheirInspector)
{
    struct Row
    {
        const char* record;
        bool removed;
    };
    // Only the JSON boolean true marks a component editor-only; 1, the string "true" and a missing
    // key do not.
    const Row rows[] = {
        {R"({"editorOnly": true})", true},
        {R"({"editorOnly": false})", false},
        {R"({"editorOnly": 1})", false},
        {R"({"editorOnly": "true"})", false},
        {R"({})", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.record);
        GameObject object;
        auto* pSpinner = new Spinner();
        object.AddComponent(pSpinner);
        PointerReference<Spinner> reference;
        reference.Set(pSpinner);
        auto pEditor = std::make_unique<SpinnerEditor>("Spinner", pSpinner);
        pEditor->Deserialize(ParseTestJson(row.record));
        // Destroying the inspector of an editor-only component takes it off the object, leaving
        // just the transform, and unregisters it, so the reference turns invalid.
        pEditor.reset();
        EXPECT_EQ(object.GetComponents().size(), row.removed ? 1u : 2u);
        EXPECT_EQ(reference.IsValid(), !row.removed);
    }
}

TEST(EditorTree, EditorOnlyTransformStays)
{
    GameObject object;
    TransformComponent* pTransform = object.GetTransform();
    {
        TransformEditor editor("Transform", pTransform);
        // The transform is marked editor-only like any component, yet destroying its inspector at
        // the end of the block neither removes nor unregisters it.
        editor.Deserialize(ParseTestJson(R"({"editorOnly": true})"));
        EXPECT_TRUE(editor.IsEditorOnly());
    }
    ASSERT_EQ(object.GetComponents().size(), 1u);
    EXPECT_EQ(object.GetComponents()[0], pTransform);
    EXPECT_TRUE(ReferenceType<BaseComponent>::IsRegistered(pTransform));
}

TEST(EditorTree, InspectorOutlivingItsTargetTouchesNothing)
{
    auto pObject = std::make_unique<GameObject>();
    auto* pSpinner = new Spinner();
    pObject->AddComponent(pSpinner);
    auto pEditor = std::make_unique<SpinnerEditor>("Spinner", pSpinner);
    pEditor->SetEditorOnly(true);
    pObject.reset(); // the object (and the spinner) go first
    HeadlessImGui gui;
    // Draw on an inspector whose target is gone asks for no deletion, and Serialize then writes
    // nothing.
    gui.Frame([&] { EXPECT_FALSE(pEditor->Draw()); });
    rapidjson::Document document(rapidjson::kObjectType);
    pEditor->Serialize(document, document.GetAllocator());
    EXPECT_EQ(JsonToString(document), "{}");
    pEditor.reset(); // must not delete the spinner a second time
}

TEST(EditorTree, PanelHeaderControlsAndDeletion)
{
    HeadlessImGui gui;
    GameObject object;
    auto* pSpinner = new Spinner();
    object.AddComponent(pSpinner);
    auto pSpinnerEditor = std::make_unique<SpinnerEditor>("Spinner", pSpinner);
    TransformEditor transformEditor("Transform", object.GetTransform());
    bool discard = false;
    const auto draw = [&]
    {
        transformEditor.Draw();
        if (pSpinnerEditor && pSpinnerEditor->Draw())
            discard = true;
    };
    // Each inspector's controls sit under an ID scope pushed from its unique id; these lambdas
    // rebuild that scope for lookups.
    const auto inTransform = [&] { ImGui::PushID(transformEditor.GetUniqueId()); };
    const auto inSpinner = [&] { ImGui::PushID(pSpinnerEditor->GetUniqueId()); };
    gui.Frames(2, draw);
    // The transform panel offers neither a delete nor an editor-only control.
    EXPECT_FALSE(gui.Locate(gui.IdInWindow("Delete component", inTransform), draw).has_value());
    EXPECT_FALSE(gui.Locate(gui.IdInWindow("Is Editor Only", inTransform), draw).has_value());

    ASSERT_TRUE(gui.Click(gui.IdInWindow("Is Editor Only", inSpinner), draw));
    EXPECT_TRUE(pSpinnerEditor->IsEditorOnly());
    // The delete click makes Draw return true, clears the inspector's target and takes the spinner
    // off the object.
    ASSERT_TRUE(gui.Click(gui.IdInWindow("Delete component", inSpinner), draw));
    EXPECT_TRUE(discard);
    EXPECT_EQ(pSpinnerEditor->GetTarget(), nullptr);
    EXPECT_EQ(object.GetComponents().size(), 1u);
    pSpinnerEditor.reset(); // editor-only, but its target is already gone
}

namespace
{
class FakeMaterial
{
public:
    int Value = 0;
};
class FakeMaterialEditor : public MaterialEditor<FakeMaterial>
{
public:
    FakeMaterialEditor(const std::string& name, FakeMaterial* pTarget) : MaterialEditor<FakeMaterial>(name, pTarget) {}
    // Counts draws of the contents, which only an expanded panel makes.
    void DrawContents() override { ++m_pTarget->Value; }
};
}

TEST(EditorTree, MaterialPanelFoldsBehindTheArrow)
{
    HeadlessImGui gui;
    FakeMaterial material;
    FakeMaterialEditor editor("DiffuseMaterial", &material);
    // A material panel starts collapsed.
    EXPECT_FALSE(editor.IsExpanded());
    const auto draw = [&]
    {
        ImGui::Text("Name");
        EXPECT_FALSE(editor.Draw());
    };
    gui.Frames(3, draw);
    EXPECT_EQ(material.Value, 0); // collapsed: no contents
    // The arrow keeps its id from frame to frame: a click (press, then
    // release a frame later) opens the panel.
    ASSERT_TRUE(gui.Click(gui.IdInWindow("arrow"), draw));
    EXPECT_TRUE(editor.IsExpanded());
    gui.Frame(draw);
    EXPECT_GT(material.Value, 0);
}

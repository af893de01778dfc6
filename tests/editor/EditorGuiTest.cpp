/*
 * Drives the EditorGui widgets through a headless ImGui context. Each test builds a draw lambda
 * that the helper replays frame by frame while it clicks items, types characters or drags one item
 * onto another. Items are found with IdInWindow, at times inside a pushed ID scope that matches
 * the widget's own, and Locate tells whether an item was drawn at all. The cases cover the tag
 * combo, the collision bit mask, text boxes, path, prefab, pointer and material drop targets, and
 * panels drawn without targets or textures.
 */
#include "engine/graphics/ParticleSettings.h"
#include "game/editor/EditorGui.h"
#include "game/scene/MaterialEntry.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
// Has just the Load and GetPath that PrefabField is called with, and keeps the last loaded path
// where the test can read it.
struct FakePrefab
{
    std::string path = "Resources/Prefabs/Old.json";
    void Load(const std::string& newPath) { path = newPath; }
    const std::string& GetPath() const { return path; }
};
}

TEST(EditorGui, TagComboChoosesByIndexAndNeverReadsPastTheNames)
{
    // Index 2 gives "Danger"; indices below zero or past the names give an empty string instead.
    EXPECT_STREQ(EditorGui::TagName(2), "Danger");
    EXPECT_STREQ(EditorGui::TagName(4), "");
    EXPECT_STREQ(EditorGui::TagName(-1), "");

    HeadlessImGui gui;
    int tag = 2;
    int chosen = 0;
    // Counts the frames on which TagCombo reported a choice.
    const auto draw = [&] { chosen += EditorGui::TagCombo(tag, "Tag") ? 1 : 0; };
    ASSERT_TRUE(gui.Click(gui.IdInWindow("Tag"), draw));
    // The first combo popup of the context is named "##Combo_00"; it is looked up once and reused
    // for all three selections.
    ImGuiWindow* pPopup = ImGui::FindWindowByName("##Combo_00");
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(gui.Click(pPopup->GetID("Pickup"), draw));
    // Pickup sits at index 3 of the names, and TagCombo returned true on exactly one frame.
    EXPECT_EQ(tag, 3);
    EXPECT_EQ(chosen, 1);

    tag = 2;
    ASSERT_TRUE(gui.Click(gui.IdInWindow("Tag"), draw));
    ASSERT_TRUE(gui.Click(pPopup->GetID("Danger"), draw));
    // Picking the Danger already chosen still counts as a choice, taking chosen to 2, while tag
    // stays 2.
    EXPECT_EQ(tag, 2);
    EXPECT_EQ(chosen, 2);

    // Out of range: an empty preview, and the list still works.
    tag = 77;
    // Two frames draw the closed combo with index 77, so its empty preview is drawn before it is
    // opened.
    gui.Frames(2, draw);
    ASSERT_TRUE(gui.Click(gui.IdInWindow("Tag"), draw));
    ASSERT_TRUE(gui.Click(pPopup->GetID("None"), draw));
    EXPECT_EQ(tag, 0);
}

TEST(EditorGui, CollisionGroupButtonsToggleTheLowTenBits)
{
    HeadlessImGui gui;
    bool expanded = true;
    unsigned int mask = 0xF000000Au; // Red, Custom1 and high bits no button shows
    const auto draw = [&] { EditorGui::CollisionGroupField(expanded, mask, 1u, "Collision Group"); };
    // The field's buttons sit inside an ID scope pushed from the mask's address, so lookups push
    // the same scope.
    const auto scope = [&] { ImGui::PushID(static_cast<const void*>(&mask)); };
    ASSERT_TRUE(gui.Click(gui.IdInWindow("Blue", scope), draw));
    // Blue sets bit 2: 0xF000000A | 0x4 = 0xF000000E.
    EXPECT_EQ(mask, 0xF000000Eu);
    ASSERT_TRUE(gui.Click(gui.IdInWindow("Red", scope), draw));
    // Red clears bit 1: 0xF000000E & ~0x2 = 0xF000000C, with the high nibble untouched.
    EXPECT_EQ(mask, 0xF000000Cu);
    ASSERT_TRUE(gui.Click(gui.IdInWindow("Reset", scope), draw));
    // Reset writes the default given as the third argument, 1, which drops the high bits as well.
    EXPECT_EQ(mask, 1u);

    // Collapsed: no buttons.
    expanded = false;
    EXPECT_FALSE(gui.Locate(gui.IdInWindow("Blue", scope), draw).has_value());
}

TEST(EditorGui, TextBoxesLeaveUneditedValuesAlone)
{
    HeadlessImGui gui;
    // A character above 0xFF in the wide path and a 603-character narrow string check that drawing
    // or focusing the boxes alone changes neither value.
    std::wstring wide = L"Resources/\u0101/x.png";
    std::string longValue(600, 'a');
    longValue += "end";
    bool edits = false;
    const auto draw = [&]
    {
        edits |= EditorGui::InputWideString(wide, "Wide", false);
        edits |= EditorGui::InputString(longValue, "Long", false);
        edits |= EditorGui::ReadOnlyText(longValue, "ReadOnly");
    };
    gui.Frames(3, draw);
    // Focusing without typing reports no edit from any of the three boxes.
    ASSERT_TRUE(gui.Click(gui.IdInWindow("Long"), draw)); // focus without typing
    EXPECT_FALSE(edits);
    EXPECT_EQ(wide, L"Resources/\u0101/x.png");
    EXPECT_EQ(longValue.size(), 603u);
    EXPECT_EQ(longValue.substr(600), "end");
}

TEST(EditorGui, EditedWideTextGoesThroughTheByteRule)
{
    HeadlessImGui gui;
    std::wstring wide = L"ab\u0101";
    bool edited = false;
    const auto draw = [&] { edited |= EditorGui::InputWideString(wide, "Wide", false); };
    // The click focuses the box; the 'z' queued next is taken during the following frames.
    ASSERT_TRUE(gui.Click(gui.IdInWindow("Wide"), draw));
    ImGui::GetIO().AddInputCharacter('z');
    gui.Frames(2, draw);
    EXPECT_TRUE(edited);
    // The edited box held the low bytes only: U+0101 is gone, 'z' was typed.
    EXPECT_EQ(wide.find(L'\u0101'), std::wstring::npos);
    EXPECT_NE(wide.find(L"ab"), std::wstring::npos);
    EXPECT_NE(wide.find(L'z'), std::wstring::npos);
}

TEST(EditorGui, ReadOnlyTextIgnoresTyping)
{
    HeadlessImGui gui;
    std::string value = "fixed";
    bool edited = false;
    // The true argument makes the box read-only, so the typed 'z' is ignored and no edit is
    // reported.
    const auto draw = [&] { edited |= EditorGui::InputString(value, "Fixed", true); };
    gui.Click(gui.IdInWindow("Fixed"), draw);
    ImGui::GetIO().AddInputCharacter('z');
    gui.Frames(2, draw);
    EXPECT_FALSE(edited);
    EXPECT_EQ(value, "fixed");
}

TEST(EditorGui, PrefabFieldResetEmptiesADropLoads)
{
    HeadlessImGui gui;
    FakePrefab prefab;
    int dropped = 0;
    const std::wstring path = L"Resources/Prefabs/Player.json";
    const auto draw = [&]
    {
        // The source button offers the wide prefab path as the prefab payload on every frame.
        HeadlessImGui::DragSourceButton("src", [&] { EditorGui::SetPathPayload(EditorGui::PrefabPayload, path); });
        dropped += EditorGui::PrefabField(prefab, "Prefab") ? 1 : 0;
    };
    // The Reset button is both the click target and the target of the drop below.
    const ImGuiID reset = gui.IdInWindow("Reset");
    ASSERT_TRUE(gui.Click(reset, draw));
    // Reset empties the path without counting as a load.
    EXPECT_EQ(prefab.path, "");
    EXPECT_EQ(dropped, 0);
    ASSERT_TRUE(gui.DragDrop(gui.IdInWindow("src"), reset, draw));
    // The wide path arrives at Load as the same narrow string, and PrefabField returns true once.
    EXPECT_EQ(prefab.path, "Resources/Prefabs/Player.json");
    EXPECT_EQ(dropped, 1);
}

TEST(EditorGui, PathDropTakesUtf16UnitsAndOtherTypesNothing)
{
    HeadlessImGui gui;
    std::wstring font;
    std::wstring model = L"unchanged";
    const auto draw = [&]
    {
        HeadlessImGui::DragSourceButton(
            "src", [&] { EditorGui::SetPathPayload(EditorGui::FontPayload, L"Resources/Fonts/\u00e9.fnt"); });
        ImGui::Button("fonts");
        // Each drop target attaches to the button drawn just before it.
        EditorGui::PathDropTarget(font, EditorGui::FontPayload);
        ImGui::Button("models");
        EditorGui::PathDropTarget(model, EditorGui::ModelPayload);
    };
    ASSERT_TRUE(gui.DragDrop(gui.IdInWindow("src"), gui.IdInWindow("fonts"), draw));
    EXPECT_EQ(font, L"Resources/Fonts/\u00e9.fnt");
    ASSERT_TRUE(gui.DragDrop(gui.IdInWindow("src"), gui.IdInWindow("models"), draw));
    // A font payload is not accepted by the model target, so the model path keeps its text.
    EXPECT_EQ(model, L"unchanged");
}

TEST(EditorGui, DropFieldResetAndPointerPayloads)
{
    HeadlessImGui gui;
    int object = 0;
    void* pDropped = nullptr;
    std::string accepted = "stale";
    int results = 0;
    std::string lastAccepted;
    bool offerBadSize = false;
    const auto draw = [&]
    {
        HeadlessImGui::DragSourceButton("src",
                                        [&]
                                        {
                                            void* pValue = &object;
                                            // The payload is the pointer value itself, copied from
                                            // pValue; with offerBadSize only 2 bytes are offered
                                            // instead of sizeof(void*).
                                            ImGui::SetDragDropPayload(EditorGui::ComponentPayload, &pValue,
                                                                      offerBadSize ? 2 : sizeof(pValue));
                                        });
        if (EditorGui::DropField("shown", "Target", pDropped,
                                 {EditorGui::ComponentPayload, EditorGui::GameObjectPayload}, accepted))
        {
            ++results;
            lastAccepted = accepted;
        }
    };
    const ImGuiID reset = gui.IdInWindow("Reset");
    // Reset makes DropField return true with an empty accepted name in place of "stale".
    ASSERT_TRUE(gui.Click(reset, draw));
    EXPECT_EQ(results, 1);
    EXPECT_EQ(lastAccepted, "");

    ASSERT_TRUE(gui.DragDrop(gui.IdInWindow("src"), reset, draw));
    EXPECT_EQ(results, 2);
    // The component payload, first of the two accepted types, is reported as "component" and
    // delivers the object's address.
    EXPECT_EQ(lastAccepted, "component");
    EXPECT_EQ(pDropped, &object);

    // A payload that is not one pointer is refused.
    offerBadSize = true;
    pDropped = nullptr;
    ASSERT_TRUE(gui.DragDrop(gui.IdInWindow("src"), reset, draw));
    // The drag itself completes, but DropField reports nothing and pDropped stays null.
    EXPECT_EQ(results, 2);
    EXPECT_EQ(pDropped, nullptr);
}

TEST(EditorGui, MaterialDropCopiesTheEntrySharingMaterialAndInspector)
{
    HeadlessImGui gui;
    MaterialEntry source;
    source.Id = 7;
    source.Name = "Red glass";
    source.Type = "DiffuseMaterial";
    source.Material = reinterpret_cast<Material*>(&source); // never dereferenced
    MaterialEntry target;
    int drops = 0;
    const auto draw = [&]
    {
        HeadlessImGui::DragSourceButton("src", [&] { EditorGui::SetMaterialPayload(source); });
        ImGui::Button("slot");
        drops += EditorGui::MaterialDropTarget(target) ? 1 : 0;
    };
    // The drop copies id, name, type and the material pointer into the target; the target's Editor
    // stays null.
    ASSERT_TRUE(gui.DragDrop(gui.IdInWindow("src"), gui.IdInWindow("slot"), draw));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(target.Id, 7u);
    EXPECT_EQ(target.Name, "Red glass");
    EXPECT_EQ(target.Type, "DiffuseMaterial");
    EXPECT_EQ(target.Material, source.Material);
    EXPECT_EQ(target.Editor, nullptr);
}

TEST(EditorGui, PanelsWithoutTargetsOrTexturesDrawSafely)
{
    HeadlessImGui gui;
    MaterialEntry unknown; // no inspector: an unknown material type
    unknown.Name = std::string(400, 'n');
    ParticleSettings settings;
    std::wstring edit = L"Resources/Textures/";
    std::wstring path;
    bool expanded = true;
    bool open = false;
    // Each widget gets an awkward input: an entry without an inspector and with a 400-character
    // name, default particle settings, a null last argument to TexturePathField and a null
    // component for the drag source. The test passes when three frames draw.
    gui.Frames(3,
               [&]
               {
                   EditorGui::MaterialEntryField(unknown);
                   EditorGui::ParticleSettingsFields(settings);
                   EditorGui::TexturePathField(edit, path, "Diffuse Map", expanded, nullptr);
                   open = EditorGui::CollapsingHeader("Shown", "Id7");
                   if (open)
                       ImGui::Text("inside");
                   EditorGui::ComponentDragSource(nullptr);
               });
    // The header starts open, so its contents were drawn.
    EXPECT_TRUE(open);
    // Nothing was typed, so the texture path stays empty.
    EXPECT_EQ(path, L"");
}

TEST(EditorGui, TexturePathTakesOnlyExistingTextureFiles)
{
    TempFolder files;
    // One file with a texture extension and one without, both holding a single byte.
    ASSERT_TRUE(files.Write("a.png", "x"));
    ASSERT_TRUE(files.Write("a.txt", "x"));
    const std::filesystem::path folder = files.Path();
    // The click puts the cursor before the first character: typing '/'
    // completes the absolute path.
    const auto relative = [&](const char* name)
    {
        const std::string full = (folder / name).string();
        return std::wstring(full.begin() + 1, full.end());
    };
    struct Row
    {
        const char* name;
        bool taken;
    };
    // Only the existing .png is taken; a.txt exists but is not a texture file, and missing.png
    // does not exist.
    const Row rows[] = {{"a.png", true}, {"a.txt", false}, {"missing.png", false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A fresh context for each row, so one row's focus and text state do not carry into the
        // next.
        HeadlessImGui gui;
        std::wstring edit = relative(row.name);
        std::wstring path = L"Resources/Textures/old.dds";
        bool expanded = false;
        int changes = 0;
        const auto draw = [&]
        { changes += EditorGui::TexturePathField(edit, path, "Diffuse Map", expanded, nullptr) ? 1 : 0; };
        ASSERT_TRUE(gui.Click(gui.IdInWindow("Diffuse Map"), draw));
        ImGui::GetIO().AddInputCharacter('/');
        gui.Frames(2, draw);
        const std::string expectedFull = (folder / row.name).string();
        EXPECT_EQ(edit, std::wstring(expectedFull.begin(), expectedFull.end()));
        EXPECT_EQ(changes, row.taken ? 1 : 0);
        // When refused, the box keeps the typed text while path keeps its old value.
        EXPECT_EQ(path, row.taken ? edit : L"Resources/Textures/old.dds");
    }
}

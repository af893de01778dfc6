// The editor as a level maker uses it: tarnwick_editor's own classes in its
// real window, on an X server of this program's own, the pointer and the
// keys through the server's test extension. Every run works in a folder of
// its own whose Resources/ holds copies of the shipped levels, prefabs and
// window lists (the other assets are links to the shipped ones), so saving
// writes only there.
#include "editor/AssetWindows.h"
#include "editor/EditorCamera.h"
#include "editor/EditorHost.h"
#include "editor/HostScene.h"
#include "editor/JsonMerge.h"
#include "editor/LevelRecord.h"
#include "editor/LevelView.h"
#include "engine/content/MeshFilter.h"
#include "engine/core/AppSettings.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "game/editor/EditorGui.h"
#include "game/editor/MaterialEditorWindow.h"
#include "game/editor/PathListWindow.h"
#include "game/registry/ComponentRegistry.h"
#include "game/registry/Editor.h"
#include "game/registry/EditorWindowRegistry.h"
#include "game/registry/MaterialRegistry.h"
#include "game/registry/PostEffectRegistry.h"
#include "game/scene/MaterialEntry.h"
#include "game/scene/SceneDocument.h"
#include "gameplay/posteffects/PostProcessingComponentEditor.h"
#include "main/EditorGame.h"
#include "platform/imgui/ImGuiBackEnds.h"
#include "platform/strings/WideString.h"
#include "platform/window/PictureFit.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"
#include "tests/player/OwnXServer.h"
#include "tests/player/XTestHand.h"
#include "tests/player/XWindowKeeper.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <imgui.h>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// kParseIterativeFlag makes rapidjson parse without recursion. Parse errors are not checked here;
// callers test the result with IsObject, HasMember or Difference.
rapidjson::Document Parse(const std::string& text)
{
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return document;
}

// The text comes from SceneDocument::ReadFile, the same reader the saved-text comparisons use.
rapidjson::Document ParseFile(const std::string& path) { return Parse(SceneDocument::ReadFile(path)); }

// Where two documents differ (empty: nowhere), with the same members in the
// same order and numbers equal as floats (exact: as written).
std::string Difference(const rapidjson::Value& a, const rapidjson::Value& b, const std::string& at = "",
                       bool exact = false)
{
    // Numbers are compared before types, so an int and a double holding the same value still
    // match. Without exact, both are narrowed to float first: 0.1 and 0.100000001 round to the
    // same float and count as equal.
    if (a.IsNumber() && b.IsNumber())
        return (exact ? a == b : static_cast<float>(a.GetDouble()) == static_cast<float>(b.GetDouble()))
                   ? ""
                   : at + ": numbers differ";
    // rapidjson gives true and false different types, so a flipped bool is reported as "types
    // differ".
    if (a.GetType() != b.GetType())
        return at + ": types differ";
    if (a.IsArray())
    {
        if (a.Size() != b.Size())
            return at + ": sizes differ";
        // Elements are compared in order and the first difference found is returned, with its path
        // built up along the way, such as "/Transform/position[0]".
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i)
            if (std::string d = Difference(a[i], b[i], at + "[" + std::to_string(i) + "]", exact); !d.empty())
                return d;
        return "";
    }
    if (a.IsObject())
    {
        auto ia = a.MemberBegin();
        auto ib = b.MemberBegin();
        // Members are walked in pairs in document order. The same members in a different order are
        // reported at the first place where the names disagree.
        for (; ia != a.MemberEnd() && ib != b.MemberEnd(); ++ia, ++ib)
        {
            const std::string name = ia->name.GetString();
            if (ia->name != ib->name)
                return at + "/" + name + ": member named " + ib->name.GetString() + " in its place";
            if (std::string d = Difference(ia->value, ib->value, at + "/" + name, exact); !d.empty())
                return d;
        }
        // Whichever object still has members left after the shorter one runs out has more of them.
        if (ia != a.MemberEnd() || ib != b.MemberEnd())
            return at + ": member counts differ";
        return "";
    }
    // Strings, bools and null are compared with rapidjson's ==.
    return a == b ? "" : at + ": values differ";
}

// Only the scene's top-level objects are searched, not their children.
GameObject* FindRoot(HostScene& scene, const std::wstring& name)
{
    for (GameObject* pRoot : scene.GetRoots())
        if (pRoot->GetName() == name)
            return pRoot;
    return nullptr;
}

rapidjson::Value* FindObjectNamed(rapidjson::Value& objects, const char* name)
{
    // By index: C++20 finds rapidjson's member iterators' != ambiguous.
    for (rapidjson::SizeType i = 0; i < objects.MemberCount(); ++i)
    {
        // Only members whose value is an object with a matching "name" count, and the first match
        // in member order is returned.
        rapidjson::Value& value = (objects.MemberBegin() + i)->value;
        if (value.IsObject() && value.HasMember("name") && value["name"] == name)
            return &value;
    }
    return nullptr;
}

class EditorHostTest : public ::testing::Test
{
protected:
    // The test cannot run without its own X server. Start fills in the reason, which becomes the
    // assertion message.
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(OwnXServer::Start(why)) << why;
        m_Home = fs::current_path();
        // The Scenes folder is created before the copy loop, so it exists even when the source has
        // none.
        const fs::path resources = m_Folder.Path() / "Resources";
        fs::create_directories(resources / "Scenes");
        // The folders the editor writes to are copies; the rest are links.
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Home / "Resources"))
        {
            const fs::path name = entry.path().filename();
            if (name == "Scenes" || name == "Prefabs" || name == "Config")
                fs::copy(entry.path(), resources / name, fs::copy_options::recursive);
            else
                fs::create_directory_symlink(entry.path(), resources / name);
        }
        // From here on, relative "Resources/..." paths resolve inside the temporary folder. m_Home
        // keeps the repository side for the tests that read or check it directly.
        fs::current_path(m_Folder.Path());
    }

    // The working directory is restored so the next test's SetUp finds the repository's Resources
    // again.
    void TearDown() override { fs::current_path(m_Home); }

    // The editor on level for at most frames frames, script running first in
    // each; it quits the run (PostQuitMessage) when done.
    void Run(const std::string& level, int frames, const std::function<void(EditorHost&, int)>& script)
    {
        // The game is created per run. The frame hook captures host and script by reference, which
        // holds because RunScripted returns only after the run has ended.
        auto pGame = std::make_unique<EditorGame>(level);
        EditorHost& host = pGame->GetHost();
        host.SetFrameHook([&](int frame) { script(host, frame); });
        EXPECT_EQ(gamerun::RunScripted(*pGame, frames), 0);
    }

    // A hand on the editor's window, which gets the keyboard; false when the
    // server has no test extension. x, y: the window's place on the screen.
    static bool TakeHand(std::unique_ptr<XTestHand>& hand, int& x, int& y)
    {
        // The hand moves the pointer in screen coordinates while ImGui reports window coordinates.
        // That is why x and y are returned, for callers to add to every point they aim at.
        SDL_Window* pWindow = static_cast<SDL_Window*>(AppSettings::WindowHandle->SdlWindow());
        hand = std::make_unique<XTestHand>(pWindow);
        if (!hand->IsReady())
            return false;
        SDL_GetWindowPosition(pWindow, &x, &y);
        // Focus is given before any key is sent, so key presses reach the editor's window.
        hand->Focus(true);
        return true;
    }

    // PostQuitMessage ends the run early. Callers write "return Fail(...)" so the rest of that
    // frame's script is skipped as well.
    static void Fail(std::vector<std::string>& failures, const std::string& what)
    {
        failures.push_back(what);
        PostQuitMessage(0);
    }

    fs::path m_Home;
    TempFolder m_Folder;
};
}

// Select an object in the hierarchy with the mouse, type a new position into
// its transform's panel, save with Ctrl+S: the file holds the new value and
// nothing else changed. Ctrl+Z undoes the edit (the level marked unsaved),
// Ctrl+Y redoes it (back where it was saved, the mark goes); undone and
// saved, the file is the one read; Ctrl+Shift+Z redoes it again. F5 plays
// the level (the player falls, the gameplay runs), F5 again stops: the edit
// is what it was, unchanged and unsaved nothing, the undo list untouched.
TEST_F(EditorHostTest, SelectTypeSavePlayAndStopThroughTheWindow)
{
    const std::string level = "Resources/Scenes/Startup.json";
    const std::string readText = SceneDocument::ReadFile(level);
    // The parsed file is kept to compare against every save at the end.
    const rapidjson::Document read = Parse(readText);
    std::vector<std::string> failures;
    std::unique_ptr<XTestHand> hand;
    GameObject* pSpawn = nullptr;
    int windowX = 0, windowY = 0;
    std::string savedText;
    std::string undoneText;
    float readX = 0.0f;
    // Window coordinates from ImGui are moved to screen coordinates for the X pointer.
    const auto point = [&](float x, float y)
    { hand->MovePointerTo(windowX + static_cast<int>(x), windowY + static_cast<int>(y)); };
    // Keys pressed together, let go in the reverse order.
    const auto chord = [&](std::initializer_list<const char*> keys, bool down)
    {
        if (down)
            for (const char* key : keys)
                hand->Key(key, true);
        else
            for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
                hand->Key(*it, false);
    };
    // Found again each time: an undo may replace the object.
    HostScene* pScene = nullptr;
    // Returns -1 when no SpawnPoint root exists, so a lost object fails the 12.5 and readX checks
    // instead of being dereferenced.
    const auto spawnX = [&]
    {
        GameObject* pNow = FindRoot(*pScene, L"SpawnPoint");
        return pNow ? pNow->GetTransform()->GetPosition().x : -1.0f;
    };
    // Each press and its release fall on separate frames, so every frame sees at most one change
    // of state. Checks come two or three frames after an action, once the editor has handled it.
    Run(level, 400,
        [&](EditorHost& host, int frame)
        {
            switch (frame)
            {
            case 3:
            {
                // The hand, the scene and SpawnPoint's starting x are set up once, on frame 3,
                // after the editor has drawn its first frames.
                if (!TakeHand(hand, windowX, windowY))
                    return Fail(failures, "no X test extension on the editor's window");
                pScene = host.GetScene();
                pSpawn = FindRoot(*pScene, L"SpawnPoint");
                if (!pSpawn)
                    return Fail(failures, "the level has no SpawnPoint");
                readX = pSpawn->GetTransform()->GetPosition().x;
                break;
            }
            case 6:
            {
                ImVec2 min, max;
                if (!host.GetHierarchy().GetRow(pSpawn, min, max))
                    return Fail(failures, "the hierarchy shows no SpawnPoint row");
                // The pointer goes to the middle of SpawnPoint's hierarchy row, and the button is
                // pressed there.
                point((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
                hand->LeftButton(true);
                break;
            }
            case 7: hand->LeftButton(false); break;
            case 10:
            {
                if (host.GetScene()->GetSelectedObject() != pSpawn)
                    return Fail(failures, "a click on the SpawnPoint row did not select it");
                const std::vector<ImVec2>& tops = host.GetInspector().GetPanelTops();
                if (tops.empty())
                    return Fail(failures, "the inspector drew no panel for the selection");
                // The transform's panel comes first: its header, then the
                // position's three boxes; Ctrl and a click make the first
                // a text box.
                const ImGuiStyle& style = ImGui::GetStyle();
                // The first panel's header is one frame tall, then an item spacing, then the
                // position row. Half a frame into that row and 12 pixels in from the panel's left
                // edge lands on the first box, which holds x.
                const float frameHeight = ImGui::GetFontSize() + style.FramePadding.y * 2.0f;
                point(tops[0].x + 12.0f, tops[0].y + frameHeight + style.ItemSpacing.y + frameHeight * 0.5f);
                hand->Key("Control_L", true);
                hand->LeftButton(true);
                break;
            }
            case 11:
                hand->LeftButton(false);
                hand->Key("Control_L", false);
                break;
            // Frames 13 to 16 each press and release one key, "1", "2", "period" and "5", so the
            // box's text becomes 12.5.
            case 13:
            case 14:
            case 15:
            case 16:
            {
                const char* keys[] = {"1", "2", "period", "5"};
                hand->Key(keys[frame - 13], true);
                hand->Key(keys[frame - 13], false);
                break;
            }
            // Return ends the text entry, and the value typed reaches the transform.
            case 17: hand->Key("Return", true); break;
            case 18: hand->Key("Return", false); break;
            case 21:
                // The title must carry the " *" mark as well as HasUnsavedChanges reporting true.
                if (spawnX() != 12.5f)
                    return Fail(failures,
                                "the typed position did not reach the transform: x is " + std::to_string(spawnX()));
                if (!host.HasUnsavedChanges() || host.GetTitle().find(L" *") == std::wstring::npos)
                    return Fail(failures, "the edit is not marked unsaved in the title");
                // Ctrl is pressed before S and let go after it, over frames 21 and 22.
                hand->Key("Control_L", true);
                hand->Key("s", true);
                break;
            case 22:
                hand->Key("s", false);
                hand->Key("Control_L", false);
                break;
            case 25:
                if (host.HasUnsavedChanges())
                    return Fail(failures, "Ctrl+S did not save: " + host.GetMessage());
                // The file as first saved is kept for the byte comparison at frame 43 and for the
                // field checks after the run.
                savedText = SceneDocument::ReadFile(level);
                chord({"Control_L", "z"}, true);
                break;
            case 26: chord({"Control_L", "z"}, false); break;
            case 28:
                if (spawnX() != readX)
                    return Fail(failures, "Ctrl+Z did not put the position back: x is " + std::to_string(spawnX()));
                if (!host.HasUnsavedChanges() || host.GetTitle().find(L" *") == std::wstring::npos)
                    return Fail(failures, "the undone edit is not marked unsaved");
                chord({"Control_L", "y"}, true);
                break;
            case 29: chord({"Control_L", "y"}, false); break;
            // After the redo the level is back to what was last saved, so it must no longer be
            // marked unsaved. The next undo then brings back the unsaved state that frame 34
            // saves.
            case 31:
                if (spawnX() != 12.5f)
                    return Fail(failures, "Ctrl+Y did not bring the edit back");
                if (host.HasUnsavedChanges())
                    return Fail(failures, "back where it was saved, the level is still marked unsaved");
                chord({"Control_L", "z"}, true);
                break;
            case 32: chord({"Control_L", "z"}, false); break;
            case 34: chord({"Control_L", "s"}, true); break;
            case 35: chord({"Control_L", "s"}, false); break;
            case 37:
                if (host.HasUnsavedChanges())
                    return Fail(failures, "Ctrl+S after the undo did not save: " + host.GetMessage());
                // The text saved after the undo must later match the file read, byte for byte.
                undoneText = SceneDocument::ReadFile(level);
                chord({"Control_L", "Shift_L", "z"}, true);
                break;
            case 38: chord({"Control_L", "Shift_L", "z"}, false); break;
            // After Ctrl+Shift+Z the edit is back, and the level differs from the file just saved,
            // so it must be marked unsaved again. It is then saved a third time.
            case 40:
                if (spawnX() != 12.5f || !host.HasUnsavedChanges())
                    return Fail(failures, "Ctrl+Shift+Z did not redo the edit");
                chord({"Control_L", "s"}, true);
                break;
            case 41: chord({"Control_L", "s"}, false); break;
            case 43:
                if (SceneDocument::ReadFile(level) != savedText)
                    failures.push_back("the redone edit saved is not the file first saved, byte for byte");
                // F5 is pressed at frame 43, play is checked at frame 48, and the level then plays
                // until F5 is pressed again at frame 108.
                hand->Key("F5", true);
                break;
            case 44: hand->Key("F5", false); break;
            case 48:
                if (!host.IsPlaying())
                    return Fail(failures, "F5 did not play the level");
                break;
            case 108: hand->Key("F5", true); break;
            case 109: hand->Key("F5", false); break;
            case 113:
            {
                if (host.IsPlaying())
                    return Fail(failures, "F5 did not stop the level");
                if (host.HasUnsavedChanges())
                    failures.push_back("playing marked the edit changed");
                // The document the record would write now is compared at float precision with the
                // text saved at frame 25. The undo list must have something to undo and nothing to
                // redo, as it had before Play.
                const rapidjson::Document now = host.GetRecord().WriteDocument(*host.GetScene());
                const rapidjson::Document saved = Parse(savedText);
                if (const std::string d = Difference(saved, now); !d.empty())
                    failures.push_back("the edit after Play and Stop is not the one saved: " + d);
                if (!host.GetEdits().CanUndo() || host.GetEdits().CanRedo())
                    failures.push_back("Play and Stop changed the undo list");
                PostQuitMessage(0);
                break;
            }
            default: break;
            }
        });
    // Failures collected during the run are reported here, after the editor has ended.
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    ASSERT_FALSE(savedText.empty());
    rapidjson::Document saved = Parse(savedText);
    // original is a copy of read because FindObjectNamed needs a non-const value to point into.
    rapidjson::Document original;
    original.CopyFrom(read, original.GetAllocator());
    rapidjson::Value* pSaved = FindObjectNamed(saved["GameObjects"], "SpawnPoint");
    rapidjson::Value* pRead = FindObjectNamed(original["GameObjects"], "SpawnPoint");
    ASSERT_TRUE(pSaved && pRead);
    // The saved SpawnPoint must hold a three-number position whose x is exactly the 12.5 that was
    // typed.
    rapidjson::Value& position = (*pSaved)["Transform"]["position"];
    ASSERT_TRUE(position.IsArray() && position.Size() == 3);
    EXPECT_EQ(position[0].GetDouble(), 12.5);
    // With the one value put back, the file is the one that was read.
    position[0].CopyFrom((*pRead)["Transform"]["position"][0], saved.GetAllocator());
    EXPECT_EQ(Difference(original, saved), "");
    EXPECT_EQ(Difference(original, saved, "", true), "") << "a member was written other than as read";
    // Undone and saved: the file read, member for member and byte for byte.
    ASSERT_FALSE(undoneText.empty());
    // The file saved after the undo is compared both member by member and as raw text.
    EXPECT_EQ(Difference(read, Parse(undoneText), "", true), "");
    EXPECT_EQ(undoneText, readText) << "the undone level saved differs from the file read";
}

namespace
{
// The level's objects as they are now, each with its components' ids and
// the ids its references resolve to (-1: nothing), in the roots' order.
rapidjson::Document LiveLevel(HostScene& scene)
{
    rapidjson::Document level;
    level.SetObject();
    // Roots are written in the scene's order, so the same objects in a different order count as a
    // difference.
    for (GameObject* pRoot : scene.GetRoots())
        scene.SaveGameObject(level, pRoot, level.GetAllocator());
    return level;
}

GameObject* Named(GameObject* pObject, const std::wstring& name)
{
    // The search is depth-first and the object itself is checked before its children, so the first
    // match in that order is returned.
    if (pObject->GetName() == name)
        return pObject;
    for (GameObject* pChild : pObject->GetChildren())
        if (GameObject* pFound = Named(pChild, name))
            return pFound;
    return nullptr;
}

GameObject* Named(HostScene& scene, const std::wstring& name)
{
    for (GameObject* pRoot : scene.GetRoots())
        if (GameObject* pFound = Named(pRoot, name))
            return pFound;
    return nullptr;
}

rapidjson::Document OwnMembers(HostScene& scene, GameObject* pObject)
{
    // The members are written with the document's own allocator and then moved into its root by
    // rapidjson's assignment, so the returned document owns them.
    rapidjson::Document members;
    members.SetObject();
    static_cast<rapidjson::Value&>(members) = LevelRecord::WriteOwnMembers(scene, pObject, members.GetAllocator());
    return members;
}

// What an inspector's panel does: its members changed (here read from
// json), then the finished edit handed to the edits.
void ChangeMembers(EditorHost& host, const wchar_t* name, std::size_t inspector, const char* json)
{
    HostScene& scene = *host.GetScene();
    GameObject* pObject = Named(scene, name);
    // ASSERT_TRUE returns from this void function when the name is not found, before anything is
    // read or edited.
    ASSERT_TRUE(pObject) << NarrowBytes(name);
    const rapidjson::Document before = OwnMembers(scene, pObject);
    (*scene.GetInspectors(pObject))[inspector]->Deserialize(Parse(json));
    // Before and after are both taken as the object's own members, so the edit records exactly
    // what Deserialize changed.
    host.GetEdits().MembersEdited(pObject, before, OwnMembers(scene, pObject));
}
}

// Every kind of edit on a shipped level, undone, redone and undone again:
// each time the level's objects are what they were, member for member, with
// their ids, and every reference resolves to what it did (a deleted object
// brought back is found again by the objects that name it); the file form
// is the one before the edit and the level is marked unsaved only while
// the edit is done. The panels draw between the steps.
TEST_F(EditorHostTest, EveryKindOfEditUndoneAndRedone)
{
    struct Row
    {
        const char* What;
        std::function<void(EditorHost&)> Edit;
    };
    const auto named = [](EditorHost& host, const wchar_t* name) { return Named(*host.GetScene(), name); };
    // Some rows make more than one edit (made inactive then tagged, deleted then edited). The
    // number of steps is therefore measured from the undo list rather than assumed to be one.
    const std::vector<Row> rows = {
        {"a component's field",
         [](EditorHost& host) { ChangeMembers(host, L"PlayerSpawner", 1, R"({"RespawnTime": 3})"); }},
        {"a transform's field",
         [](EditorHost& host) { ChangeMembers(host, L"SpawnPoint", 0, R"({"position": [5, 1.5, -7]})"); }},
        {"a field of an object with children",
         [](EditorHost& host) { ChangeMembers(host, L"CameraRig", 1, R"({"SmoothSpeed": 9})"); }},
        {"renamed",
         [&](EditorHost& host) { host.GetEdits().Rename(named(host, L"CameraRig"), WidenBytes("Rig \xc3\xa9")); }},
        {"made inactive and tagged",
         [&](EditorHost& host)
         {
             host.GetEdits().SetActive(named(host, L"GameState"), false);
             host.GetEdits().SetTag(named(host, L"GameState"), 2);
         }},
        {"created below another", [&](EditorHost& host) { host.GetEdits().CreateObject(named(host, L"GameState")); }},
        {"deleted, named by others",
         [&](EditorHost& host) { host.GetEdits().DeleteObject(named(host, L"SpawnPoint")); }},
        {"deleted with its children",
         [&](EditorHost& host) { host.GetEdits().DeleteObject(named(host, L"CameraRig")); }},
        {"duplicated", [&](EditorHost& host) { host.GetEdits().DuplicateObject(named(host, L"CameraRig")); }},
        {"moved below another",
         [&](EditorHost& host) { host.GetEdits().Reparent(named(host, L"SpawnPoint"), named(host, L"GameState")); }},
        {"moved to the top", [&](EditorHost& host) { host.GetEdits().Reparent(named(host, L"CameraPivot"), nullptr); }},
        {"a component added",
         [&](EditorHost& host) { host.GetEdits().AddComponent(named(host, L"GameState"), "Hover"); }},
        {"a component named by others removed",
         [&](EditorHost& host)
         {
             GameObject* pObject = named(host, L"PlayerSpawner");
             host.GetEdits().RemoveComponent(pObject, (*host.GetScene()->GetInspectors(pObject))[1]);
         }},
        {"an object deleted, then one that names it edited",
         [&](EditorHost& host)
         {
             host.GetEdits().DeleteObject(named(host, L"SpawnPoint"));
             ChangeMembers(host, L"PlayerSpawner", 1, R"({"RespawnTime": 2})");
         }},
    };
    std::vector<std::string> failures;
    rapidjson::Document before;
    rapidjson::Document beforeFile;
    rapidjson::Document after;
    // steps holds how far the current row's edit moved the undo list's position. The undo lambda
    // steps back, or forward when forward is true, that many times.
    std::size_t steps = 0;
    const auto undo = [&](EditorHost& host, const Row& row, bool forward)
    {
        // The first refused step records a failure and stops the loop.
        for (std::size_t i = 0; i < steps; ++i)
            if (!(forward ? host.Redo() : host.Undo()))
                return failures.push_back(std::string(row.What) + ": a step was refused");
    };
    const auto expect = [&](EditorHost& host, const Row& row, const rapidjson::Document& wanted, const char* when)
    {
        // Live objects are compared exactly, numbers included, because undo must restore the same
        // values and ids.
        if (const std::string d = Difference(wanted, LiveLevel(*host.GetScene()), "", true); !d.empty())
            failures.push_back(std::string(row.What) + ", " + when + ": " + d);
    };
    // Frames 0 to 4 are left to the editor, then six frames go to each row. The 14 rows end at
    // frame 88, and frame 89 quits out of the 104 allowed.
    Run("Resources/Scenes/Startup.json", 20 + 6 * static_cast<int>(rows.size()),
        [&](EditorHost& host, int frame)
        {
            if (frame < 5)
                return;
            const std::size_t index = static_cast<std::size_t>(frame - 5) / 6;
            if (index >= rows.size())
                return PostQuitMessage(0);
            const Row& row = rows[index];
            HostScene& scene = *host.GetScene();
            // Within each row: 0 edits, 1 undoes, 2 checks the undone level and redoes, 3 checks
            // the redone level and undoes again, 4 checks that, and 5 only draws. Each action gets
            // its own frame, so the panels draw between steps.
            switch ((frame - 5) % 6)
            {
            case 0:
            {
                // The live objects and the file form are both taken just before the edit, to
                // compare against after each undo.
                before = LiveLevel(scene);
                beforeFile = host.GetRecord().WriteDocument(scene);
                const std::size_t position = host.GetEdits().GetUndoList().GetPosition();
                row.Edit(host);
                after = LiveLevel(scene);
                steps = host.GetEdits().GetUndoList().GetPosition() - position;
                // An edit that made no step, or left the live objects exactly as they were, cannot
                // show anything about undo, so it is a failure in itself.
                if (steps == 0 || Difference(before, after, "", true).empty())
                    failures.push_back(std::string(row.What) + ": the edit made no step or changed nothing");
                if (!host.HasUnsavedChanges())
                    failures.push_back(std::string(row.What) + ": the edit is not marked unsaved");
                break;
            }
            case 1: undo(host, row, false); break;
            case 2:
                expect(host, row, before, "undone");
                // The file form is checked only after the first undo. The live objects are checked
                // after every step.
                if (const std::string d = Difference(beforeFile, host.GetRecord().WriteDocument(scene), "", true);
                    !d.empty())
                    failures.push_back(std::string(row.What) + ", undone, as saved: " + d);
                if (host.HasUnsavedChanges())
                    failures.push_back(std::string(row.What) + ": undone, the level is still marked unsaved");
                undo(host, row, true);
                break;
            case 3:
                expect(host, row, after, "redone");
                undo(host, row, false);
                break;
            case 4: expect(host, row, before, "undone again"); break;
            default: break;
            }
        });
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

// Every material type of the registry added through the materials panel,
// its inspector unfolded by a click on its arrow and drawn in the real
// window for a few frames. A change of an entry (found finished by the
// panel, as a drag let go is), a rename, and an added entry, each undone
// and redone; a material that a model draws with is not removed; all of it
// undone, the level is as read.
TEST_F(EditorHostTest, EveryMaterialTypeAddedThroughThePanelAndChangesUndone)
{
    // The list comes from MaterialRegistry::Keys, so a newly registered type is covered without
    // any change to the test.
    const std::vector<std::string> types = MaterialRegistry::Keys();
    std::vector<std::string> failures;
    std::unique_ptr<XTestHand> hand;
    int windowX = 0, windowY = 0;
    std::vector<unsigned int> ids;
    rapidjson::Document readFile;
    rapidjson::Document entryBefore;
    rapidjson::Document entryAfter;
    // Each type takes five frames from frame 10; with four types, typesEnd would be 30.
    const int typesEnd = 10 + 5 * static_cast<int>(types.size());
    // The entry for an id is read through the edits. The checks below treat a null result as no
    // such material.
    const auto entry = [](EditorHost& host, unsigned int id)
    {
        rapidjson::Document json;
        static_cast<rapidjson::Value&>(json) = host.GetEdits().MaterialJson(id, json.GetAllocator());
        return json;
    };
    Run("Resources/Scenes/Level3.json", typesEnd + 40,
        [&](EditorHost& host, int frame)
        {
            HostScene& scene = *host.GetScene();
            if (frame == 3)
            {
                if (!TakeHand(hand, windowX, windowY))
                    return Fail(failures, "no X test extension on the editor's window");
                readFile = host.GetRecord().WriteDocument(scene);
                return;
            }
            // Within each type's frames: 0 adds and checks the entry's type, 1 and 2 let the panel
            // draw it, 3 presses its fold arrow, and 4 releases.
            if (frame >= 10 && frame < typesEnd)
            {
                const std::size_t next = static_cast<std::size_t>(frame - 10) / 5;
                switch ((frame - 10) % 5)
                {
                case 0:
                {
                    const unsigned int id = host.GetMaterials().AddMaterial(types[next]);
                    // An id of 0 means nothing was added. The run ends, because the later steps
                    // index ids by type.
                    if (id == 0)
                        return Fail(failures, types[next] + ": not added");
                    ids.push_back(id);
                    const rapidjson::Document json = entry(host, id);
                    if (!json.IsObject() || json["type"] != types[next].c_str())
                        failures.push_back(types[next] + ": the entry is not one of its type");
                    break;
                }
                case 3:
                {
                    // The new entry is scrolled into view: its arrow clicked.
                    ImVec2 min, max;
                    if (!host.GetMaterials().GetFoldButton(ids.back(), min, max))
                        return Fail(failures, types[next] + ": the panel did not draw the entry");
                    hand->MovePointerTo(windowX + static_cast<int>((min.x + max.x) * 0.5f),
                                        windowY + static_cast<int>((min.y + max.y) * 0.5f));
                    hand->LeftButton(true);
                    break;
                }
                case 4: hand->LeftButton(false); break;
                default: break;
                }
                return;
            }
            const int step = frame - typesEnd;
            // Gives 0 if the type is not registered or if any add failed, since ids then no longer
            // line up with types.
            const auto idOf = [&](const char* type)
            {
                const auto it = std::find(types.begin(), types.end(), type);
                return it != types.end() && ids.size() == types.size() ? ids[it - types.begin()] : 0u;
            };
            const unsigned int changed = idOf("EmissionMaterial");
            switch (step)
            {
            case 0:
            {
                if (ids.size() != types.size() || changed == 0 || idOf("DiffuseMaterial") == 0)
                    return Fail(failures, "not every type was added");
                // A change made behind the panel's back, as an inspector's
                // widget makes it: the panel finds it finished.
                entryBefore = entry(host, changed);
                // The change goes through the material's editor directly, as a widget would make
                // it, not through an edit call. The rename does go through the edits.
                for (const MaterialEntry& material : scene.GetMaterials())
                    if (material.Id == changed)
                        material.Editor->Deserialize(Parse(R"({"Color": [0.25, 0.5, 0.75], "Emission": 2})"));
                host.GetEdits().SetMaterialName(changed, "Glass \xc3\xa9");
                break;
            }
            // After one Undo, the next frame checks that the entry, name included, equals its
            // state before both the change and the rename.
            case 2:
                entryAfter = entry(host, changed);
                if (Difference(entryBefore, entryAfter, "", true).empty())
                    return Fail(failures, "the material change did not reach the material");
                if (!host.Undo())
                    return Fail(failures, "the material change made no step");
                break;
            case 3:
                if (const std::string d = Difference(entryBefore, entry(host, changed), "", true); !d.empty())
                    failures.push_back("the material change undone: " + d);
                host.Redo();
                break;
            case 4:
                if (const std::string d = Difference(entryAfter, entry(host, changed), "", true); !d.empty())
                    failures.push_back("the material change redone: " + d);
                // The last one added, undone and redone.
                entryBefore = entry(host, ids.back());
                // One Undo for the change, then one for each material added, leaves the undo list
                // where it was when the level was read.
                host.Undo(); // the change
                for (std::size_t i = 0; i < ids.size(); ++i)
                    host.Undo();
                break;
            case 5:
                for (unsigned int id : ids)
                    if (!entry(host, id).IsNull())
                        failures.push_back("an added material undone is still there: " + std::to_string(id));
                if (host.HasUnsavedChanges())
                    failures.push_back("all undone, the level is still marked unsaved");
                if (const std::string d = Difference(readFile, host.GetRecord().WriteDocument(scene), "", true);
                    !d.empty())
                    failures.push_back("all undone, the level is not the one read: " + d);
                // Only the additions are redone, as many as were undone. The material change stays
                // undone.
                for (std::size_t i = 0; i < ids.size(); ++i)
                    host.Redo();
                break;
            case 6:
                if (const std::string d = Difference(entryBefore, entry(host, ids.back()), "", true); !d.empty())
                    failures.push_back("an added material redone: " + d);
                break;
            case 8:
            {
                // A model that draws with a material keeps it.
                ModelComponent* pModel = nullptr;
                // Only the roots' own components are searched, and the first model found is used.
                for (GameObject* pRoot : scene.GetRoots())
                    for (BaseComponent* pComponent : pRoot->GetComponents())
                        if (!pModel)
                            pModel = dynamic_cast<ModelComponent*>(pComponent);
                if (!pModel)
                    return Fail(failures, "the level has no model");
                const int held = pModel->GetMaterialId();
                const unsigned int diffuse = idOf("DiffuseMaterial");
                pModel->SetMaterial(static_cast<int>(diffuse));
                // A non-empty result from RemoveMaterial counts as refused. Removing the material
                // while the model draws with it must be refused and leave the entry in place.
                if (host.GetEdits().RemoveMaterial(diffuse).empty() || entry(host, diffuse).IsNull())
                    failures.push_back("a material a model draws with was removed");
                // With the model's own material restored, the same removal must succeed, leave no
                // entry, and be undoable as a step.
                pModel->SetMaterial(held);
                if (!host.GetEdits().RemoveMaterial(diffuse).empty() || !entry(host, diffuse).IsNull())
                    failures.push_back("a material no model draws with was not removed");
                if (!host.Undo() || entry(host, diffuse).IsNull())
                    failures.push_back("the removal was not undone");
                break;
            }
            case 12: PostQuitMessage(0); break;
            default: break;
            }
        });
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

// Every component type of the registry added through the editor to an
// object of its own and drawn in the real window for a few frames (the
// post-processing component with every post effect); ImGui's assertions
// and the sanitizers stop the program on a fault.
TEST_F(EditorHostTest, EveryComponentTypeAddedAndDrawn)
{
    std::vector<std::string> keys = ComponentRegistry::Keys();
    // Every new object starts with its transform panel, which is why the inspector is expected to
    // draw exactly two panels.
    std::erase(keys, std::string("Transform"));
    std::vector<std::string> failures;
    GameObject* pObject = nullptr;
    std::size_t next = 0;
    // Each key takes three frames, and 60 frames are spare.
    Run("Resources/Scenes/Level2.json", 60 + 3 * static_cast<int>(keys.size()),
        [&](EditorHost& host, int frame)
        {
            // The script acts every third frame from frame 6 on. The two frames in between let the
            // inspector draw the object just made.
            if (frame < 5 || frame % 3 != 0)
                return;
            // This checks the panels drawn for the previous key's object, which is why the key is
            // next - 1.
            if (pObject && host.GetInspector().GetPanelTops().size() != 2)
                failures.push_back(keys[next - 1] + ": the inspector did not draw both panels");
            if (next == keys.size())
                return PostQuitMessage(0);
            // The previous object is deleted, so only one added object is in the level at a time.
            if (pObject)
                host.GetEdits().DeleteObject(pObject);
            pObject = host.GetEdits().CreateObject(nullptr);
            Editor* pInspector = host.GetEdits().AddComponent(pObject, keys[next]);
            if (!pInspector)
                failures.push_back(keys[next] + ": no inspector");
            // Only the post-processing inspector gets every registered effect created on it.
            if (auto* pProcessing = dynamic_cast<PostProcessingComponentEditor*>(pInspector))
                for (const std::string& effect : PostEffectRegistry::Keys())
                    if (!pProcessing->CreateEffect(effect))
                        failures.push_back("Processing: the effect " + effect + " was not made");
            ++next;
        });
    EXPECT_EQ(next, keys.size());
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

// Every shipped level opened and saved unedited holds the same members in
// the same order as the file read (numbers within float precision); so does
// every shipped prefab's object as the root of a level.
TEST_F(EditorHostTest, ShippedLevelsAndPrefabsSurviveOpenAndSave)
{
    std::vector<std::pair<std::string, std::string>> files; // saved path, what to compare
    // The copied Scenes folder is listed before the prefab levels are written into it, so those
    // appear only once, with their prefab to compare.
    for (const fs::directory_entry& entry : fs::directory_iterator("Resources/Scenes"))
        files.emplace_back(entry.path().string(), "");
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Home / "Resources/Prefabs"))
    {
        // Each prefab is read from the repository. Its GameObject becomes the only object, under
        // the key "prefab", of a level with no materials, written as
        // Resources/Scenes/Prefab<name>.json.
        const rapidjson::Document prefab = ParseFile(entry.path().string());
        ASSERT_TRUE(prefab.IsObject() && prefab.HasMember("GameObject")) << entry.path();
        rapidjson::Document level;
        level.SetObject();
        rapidjson::Value objects(rapidjson::kObjectType);
        objects.AddMember("prefab", rapidjson::Value(prefab["GameObject"], level.GetAllocator()), level.GetAllocator());
        level.AddMember("Materials", rapidjson::Value(rapidjson::kObjectType), level.GetAllocator());
        level.AddMember("GameObjects", objects, level.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        level.Accept(writer);
        const std::string name = "Prefab" + entry.path().stem().string() + ".json";
        ASSERT_TRUE(m_Folder.Write("Resources/Scenes/" + name, std::string(buffer.GetString(), buffer.GetSize())));
        files.emplace_back("Resources/Scenes/" + name, entry.path().string());
    }
    std::vector<std::string> failures;
    std::size_t next = 0;
    Run("", 40 + 2 * static_cast<int>(files.size()),
        [&](EditorHost& host, int frame)
        {
            // A file is opened and saved every second frame from frame 4 on.
            if (frame < 3 || frame % 2 != 0)
                return;
            if (next == files.size())
                return PostQuitMessage(0);
            const auto& [path, prefab] = files[next++];
            const rapidjson::Document before = ParseFile(path);
            // Each file is opened, saved unedited and read back. If either step fails, the
            // editor's message is recorded and the comparisons are skipped.
            if (!host.Open(path) || !host.Save())
                return failures.push_back(path + ": " + host.GetMessage());
            const rapidjson::Document after = ParseFile(path);
            if (const std::string d = Difference(before, after); !d.empty())
                failures.push_back(path + " changed in open and save: " + d);
            // For a prefab level, the saved object must also match the prefab file's own
            // GameObject at float precision.
            if (!prefab.empty() && after.HasMember("GameObjects") && after["GameObjects"].HasMember("prefab"))
                if (const std::string d = Difference(ParseFile(prefab)["GameObject"], after["GameObjects"]["prefab"]);
                    !d.empty())
                    failures.push_back(prefab + " changed as a level's object: " + d);
        });
    EXPECT_EQ(next, files.size());
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

namespace
{
// A small file system of its own at folder (a tmpfs), or false when this
// process may not mount one.
bool MountSmall(const fs::path& folder, int kilobytes)
{
    fs::create_directories(folder);
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    // Mounting needs privilege. Any failure returns false, and the test falls back to a plain
    // folder with limits instead.
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}
}

// A save that cannot be written (the disk full, the folder read-only)
// leaves the file on disk whole, says why in the editor, and keeps the
// edits. On a tmpfs of its own when the test may mount one; else the same
// failing write, by a file-size limit, and a folder without write
// permission.
TEST_F(EditorHostTest, AFailedSaveKeepsTheFileAndTheEdits)
{
    const fs::path folder = m_Folder.Path() / "Resources/Scenes/small";
    // A 96 KB tmpfs leaves room for the level's copy and the filler written later.
    const bool mounted = MountSmall(folder, 96);
    if (!mounted)
        fs::create_directories(folder);
    const std::string level = "Resources/Scenes/small/Level3.json";
    fs::copy_file("Resources/Scenes/Level3.json", level);
    const std::string text = SceneDocument::ReadFile(level);
    ASSERT_FALSE(text.empty());
    std::vector<std::string> failures;
    std::vector<std::string> messages;
    GameObject* pRoot = nullptr;
    Run(level, 80,
        [&](EditorHost& host, int frame)
        {
            if (frame == 3)
            {
                // The last root with a non-empty name is the one renamed.
                for (GameObject* pObject : host.GetScene()->GetRoots())
                    if (!pObject->GetName().empty())
                        pRoot = pObject;
                if (!pRoot)
                    return Fail(failures, "the level has no object");
                // The rename leaves the level with an unsaved change, which each failed save must
                // keep.
                host.GetEdits().Rename(pRoot, L"Renamed");
                // The disk full: the rest of the small file system taken.
                if (mounted)
                {
                    std::string filler(64 * 1024, 'x');
                    std::FILE* pFile = std::fopen((folder / "filler").c_str(), "wb");
                    if (pFile)
                    {
                        std::fwrite(filler.data(), 1, filler.size(), pFile);
                        std::fclose(pFile);
                    }
                }
                else
                {
                    // A write past RLIMIT_FSIZE raises SIGXFSZ, which would end the process. With
                    // the signal ignored, the write fails and returns an error instead. Only the
                    // soft limit of 4096 bytes is set, so it can be raised again below.
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit limit{4096, RLIM_INFINITY};
                    setrlimit(RLIMIT_FSIZE, &limit);
                }
                if (host.Save())
                    failures.push_back("a save to a full disk succeeded");
                messages.push_back(host.GetMessage());
                // The limit is lifted straight after the save, so the rest of the run, and later
                // tests, can write normally.
                if (!mounted)
                {
                    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
                    setrlimit(RLIMIT_FSIZE, &unlimited);
                }
            }
            else if (frame == 6)
            {
                // Read-only.
                fs::remove(folder / "filler");
                const bool readOnly =
                    mounted ? ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0
                            : (fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec), true);
                if (!readOnly)
                    return Fail(failures, "the folder could not be made read-only");
                if (host.Save())
                    failures.push_back("a save to a read-only folder succeeded");
                messages.push_back(host.GetMessage());
                // Both failed saves must leave the rename in the scene and the level still marked
                // unsaved.
                if (!host.HasUnsavedChanges() || pRoot->GetName() != L"Renamed")
                    failures.push_back("a failed save lost the edit");
                PostQuitMessage(0);
            }
        });
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    ASSERT_EQ(messages.size(), 2u);
    // On the tmpfs each message must name its own cause. With the fallback, both only need the
    // generic "Cannot save".
    EXPECT_NE(messages[0].find(mounted ? "No space left" : "Cannot save"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find(mounted ? "Read-only" : "Cannot save"), std::string::npos) << messages[1];
    EXPECT_EQ(SceneDocument::ReadFile(level), text) << "a failed save changed the file";
    // The only entry left must be the level, with the filler gone and nothing written by either
    // save.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "a failed save left a file behind";
    // The mount is detached, or owner write restored, so the folder's files can be removed
    // afterwards.
    if (mounted)
        ::umount2(folder.c_str(), MNT_DETACH);
    else
        fs::permissions(folder, fs::perms::owner_all);
}

namespace
{
// A level of its own for picking, seen from the origin along +z: a sphere
// in front of a wide flat box, and a prefab placeholder (its preview a
// cube) below a group, to the left.
constexpr const char* PickLevel = R"({"Materials": {}, "GameObjects": {
  "near": {"name": "Near", "Transform": {"id": 1, "position": [0, 0, 10]},
           "Model": {"id": 2, "AssetFile": "Resources/Meshes/Sphere.twm", "MaterialId": 0}},
  "far": {"name": "Far", "Transform": {"id": 3, "position": [0, 0, 20], "scale": [6, 6, 1]},
          "Model": {"id": 4, "AssetFile": "Resources/Meshes/Cube.twm", "MaterialId": 0}},
  "group": {"name": "Group", "Transform": {"id": 5, "position": [-3, 0, 0]},
            "GameObject": {"name": "Placeholder", "Transform": {"id": 6, "position": [0, 0, 10]},
                           "Prefab": {"id": 7, "Prefab": "Resources/Prefabs/PickBox.json"}}}}})";
// The prefab's root holds one child with the cube model. Once instanced, that child is the preview
// counted by CountPreviews.
constexpr const char* PickBoxPrefab = R"({"GameObject": {"name": "PickBox", "Transform": {"id": 1},
  "GameObject": {"name": "PickBoxModel", "Transform": {"id": 2},
                 "Model": {"id": 3, "AssetFile": "Resources/Meshes/Cube.twm", "MaterialId": 0}}}})";

// Where the camera draws a point of the world in the window: the picture is
// fitted into the view between the panels.
ImVec2 Project(const CameraComponent& camera, float x, float y, float z)
{
    // DirectXMath multiplies the point as a row vector by the camera's view-projection matrix.
    XMFLOAT4 clip;
    XMStoreFloat4(&clip, XMVector4Transform(XMVectorSet(x, y, z, 1.0f), XMLoadFloat4x4(&camera.GetViewProjection())));
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The rendered picture, AppSettings::Width by AppSettings::Height, is fitted into the display,
    // so projected points are mapped into that rectangle and not the whole window.
    const PictureRect fit =
        FitPictureInWindow(AppSettings::Width, AppSettings::Height, static_cast<std::int32_t>(display.x),
                           static_cast<std::int32_t>(display.y));
    // After dividing by w, x and y run from -1 to 1. x maps left to right across the rectangle and
    // y is flipped, so a point straight ahead (0, 0) lands at the rectangle's middle.
    return ImVec2(static_cast<float>(fit.X) + (clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(fit.Width),
                  static_cast<float>(fit.Y) + (1.0f - clip.y / clip.w) * 0.5f * static_cast<float>(fit.Height));
}

// Whether a pixel of the outline's colour lies within 3 pixels of at.
bool OutlineNear(const std::vector<std::uint8_t>& rgb, int width, int height, const ImVec2& at)
{
    const ImU32 colour = LevelView::OutlineColor;
    // ImU32 colours keep red in the lowest byte, then green, then blue.
    const int want[3] = {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                         static_cast<int>((colour >> 16) & 0xFF)};
    // A 7 by 7 square around the point is searched, skipping pixels outside the picture. A pixel
    // matches when each channel is within 23 of the outline colour.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
        {
            const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
            if (x < 0 || y < 0 || x >= width || y >= height)
                continue;
            // The picture is tightly packed RGB rows, three bytes per pixel and width pixels per
            // row.
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3];
            if (std::abs(p[0] - want[0]) < 24 && std::abs(p[1] - want[1]) < 24 && std::abs(p[2] - want[2]) < 24)
                return true;
        }
    return false;
}

int CountUnwritten(const GameObject* pObject)
{
    // Objects LevelRecord does not write are counted over the whole subtree.
    int count = LevelRecord::IsWritten(pObject) ? 0 : 1;
    for (const GameObject* pChild : pObject->GetChildren())
        count += CountUnwritten(pChild);
    return count;
}

int CountPreviews(HostScene& scene)
{
    int count = 0;
    // Roots with an empty name are left out of the count.
    for (const GameObject* pRoot : scene.GetRoots())
        if (!pRoot->GetName().empty())
            count += CountUnwritten(pRoot);
    return count;
}
}

// Clicks in the level view, through the window: each selects the nearest
// object whose mesh lies under the pointer (not the one whose box alone
// does), the preview of a prefab selects its placeholder (unfolded in the
// hierarchy), a click on nothing selects nothing, a click on a panel leaves
// the selection alone. The selected object's box is drawn over the level in
// the outline's colour, and only while it is selected. A placeholder
// deleted takes its preview along; undone, it has one preview again.
TEST_F(EditorHostTest, AClickInTheViewSelectsTheNearestModelUnderThePointer)
{
    ASSERT_TRUE(m_Folder.Write("Resources/Scenes/Pick.json", PickLevel));
    ASSERT_TRUE(m_Folder.Write("Resources/Prefabs/PickBox.json", PickBoxPrefab));
    struct Click
    {
        const char* What;
        std::function<ImVec2(EditorHost&)> At;
        const wchar_t* Selects; // null: nothing; "-": what was selected before
    };
    // radius is filled in on frame 6 and read by the clicks that follow. At 0.8 times the radius
    // on both x and y, the point is about 1.13 radii from the sphere's centre: inside its box but
    // off the sphere, so the far box behind it is hit.
    float radius = 0.0f;
    const auto camera = [](EditorHost& host) -> const CameraComponent& { return *host.GetCamera()->GetCamera(); };
    const std::vector<Click> clicks = {
        {"the sphere's middle", [&](EditorHost& host) { return Project(camera(host), 0.0f, 0.0f, 10.0f); }, L"Near"},
        {"the sphere's box beside the sphere",
         [&](EditorHost& host) { return Project(camera(host), 0.8f * radius, 0.8f * radius, 10.0f); }, L"Far"},
        {"the preview", [&](EditorHost& host) { return Project(camera(host), -3.0f, 0.0f, 10.0f); }, L"Placeholder"},
        {"a panel", [](EditorHost&) { return ImVec2(150.0f, 380.0f); }, L"-"},
        {"the box alone", [&](EditorHost& host) { return Project(camera(host), 2.0f, -2.0f, 19.5f); }, L"Far"},
        {"nothing", [&](EditorHost& host) { return Project(camera(host), 2.5f, 3.0f, 10.0f); }, nullptr},
    };
    std::vector<std::string> failures;
    std::unique_ptr<XTestHand> hand;
    std::unique_ptr<XWindowKeeper> screen;
    int windowX = 0, windowY = 0;
    // On the sphere's box: the middle of its front face's top edge.
    ImVec2 edge;
    GameObject* pBefore = nullptr;
    // A window that cannot be read records a failure and counts as not outlined.
    const auto outlined = [&](const char* when)
    {
        std::vector<std::uint8_t> rgb;
        int width = 0, height = 0;
        if (!screen->Read(rgb, width, height))
        {
            failures.push_back(std::string("the window could not be read ") + when);
            return false;
        }
        return OutlineNear(rgb, width, height, edge);
    };
    // Click i runs from frame 10 + 6i: 0 moves the pointer, 1 presses, 2 releases, 4 checks. With
    // six clicks the last ends before frame 46.
    constexpr int First = 10, Each = 6;
    const int end = First + Each * static_cast<int>(clicks.size());
    Run("Resources/Scenes/Pick.json", end + 30,
        [&](EditorHost& host, int frame)
        {
            HostScene& scene = *host.GetScene();
            if (frame == 3)
            {
                if (!TakeHand(hand, windowX, windowY))
                    return Fail(failures, "no X test extension on the editor's window");
                screen =
                    std::make_unique<XWindowKeeper>(static_cast<SDL_Window*>(AppSettings::WindowHandle->SdlWindow()));
                // The camera is placed at the origin with both angles 0, so it looks along +z at
                // the level as laid out.
                host.GetCamera()->Place(XMFLOAT3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f);
                return;
            }
            if (frame == 6)
            {
                GameObject* pNear = Named(scene, L"Near");
                const auto* pModel = pNear ? pNear->GetComponent<ModelComponent>() : nullptr;
                if (!pModel || !pModel->GetMeshFilter())
                    return Fail(failures, "the sphere has no mesh");
                radius = pModel->GetMeshFilter()->GetBoundsExtents().x;
                // With the camera at the origin, the point (0, radius, 10 - radius) is the middle
                // of the top edge of the sphere's box's front face.
                edge = Project(camera(host), 0.0f, radius, 10.0f - radius);
                // The placeholder must start with exactly one preview, its group folded, and
                // nothing outlined.
                if (CountPreviews(scene) != 1)
                    failures.push_back("the placeholder has " + std::to_string(CountPreviews(scene)) + " previews");
                ImVec2 min, max;
                if (host.GetHierarchy().GetRow(Named(scene, L"Placeholder"), min, max))
                    failures.push_back("the group is unfolded before anything was picked");
                if (outlined("before the clicks"))
                    failures.push_back("the outline's colour is drawn before anything is selected");
                // The level is drawn where the pointer picks in it: the
                // sphere at its middle, the far wall just within its edge and
                // the sky just beyond it.
                std::vector<std::uint8_t> rgb;
                int width = 0, height = 0;
                if (screen->Read(rgb, width, height))
                {
                    const auto pixel = [&](const ImVec2& at)
                    {
                        const std::size_t i = (static_cast<std::size_t>(at.y) * static_cast<std::size_t>(width) +
                                               static_cast<std::size_t>(at.x)) *
                                              3;
                        return std::vector<std::uint8_t>(rgb.begin() + static_cast<std::ptrdiff_t>(i),
                                                         rgb.begin() + static_cast<std::ptrdiff_t>(i + 3));
                    };
                    // The "nothing" point gives the sky's colour. The sphere's middle and x = 2.85
                    // on the far box must differ from it, and x = 3.15 must match it, so the box's
                    // side lies between the two.
                    const auto sky = pixel(Project(camera(host), 2.5f, 3.0f, 10.0f));
                    if (pixel(Project(camera(host), 0.0f, 0.0f, 10.0f)) == sky ||
                        pixel(Project(camera(host), 2.85f, 0.0f, 19.5f)) == sky ||
                        pixel(Project(camera(host), 3.15f, 0.0f, 19.5f)) != sky)
                        failures.push_back("the level is not drawn where the view projects it");
                }
                return;
            }
            if (frame >= First && frame < end)
            {
                const Click& click = clicks[static_cast<std::size_t>(frame - First) / Each];
                switch ((frame - First) % Each)
                {
                case 0:
                {
                    // The selection before the click is kept for the "-" case, where a click must
                    // leave it unchanged.
                    pBefore = scene.GetSelectedObject();
                    const ImVec2 at = click.At(host);
                    hand->MovePointerTo(windowX + static_cast<int>(at.x), windowY + static_cast<int>(at.y));
                    break;
                }
                case 1: hand->LeftButton(true); break;
                case 2: hand->LeftButton(false); break;
                case 4:
                {
                    GameObject* pSelected = scene.GetSelectedObject();
                    const bool unchanged = click.Selects && std::wstring(click.Selects) == L"-";
                    const bool right = unchanged       ? pSelected == pBefore
                                       : click.Selects ? pSelected && pSelected->GetName() == click.Selects
                                                       : pSelected == nullptr;
                    if (!right)
                        failures.push_back(std::string("a click on ") + click.What + " selected " +
                                           (pSelected ? NarrowBytes(pSelected->GetName()) : "nothing"));
                    // The outline shows the sphere while it is selected.
                    const bool sphere = pSelected && pSelected->GetName() == L"Near";
                    // The outline must show exactly when the sphere is selected, after every
                    // click.
                    if (outlined(click.What) != sphere)
                        failures.push_back(std::string("after a click on ") + click.What + ", the sphere's outline " +
                                           (sphere ? "is not drawn" : "is drawn"));
                    ImVec2 min, max;
                    // A placeholder picked through its preview must have its row unfolded, so
                    // GetRow finds it in the hierarchy.
                    if (pSelected && pSelected->GetName() == L"Placeholder" &&
                        !host.GetHierarchy().GetRow(pSelected, min, max))
                        failures.push_back("the picked placeholder is not unfolded in the hierarchy");
                    break;
                }
                default: break;
                }
                return;
            }
            const int step = frame - end;
            // Deleting the placeholder must take its preview along. The undo on the next frame is
            // checked five frames later, once the preview is rebuilt.
            if (step == 0)
            {
                host.GetEdits().DeleteObject(Named(scene, L"Placeholder"));
                if (CountPreviews(scene) != 0)
                    failures.push_back("the deleted placeholder left its preview in the level");
            }
            else if (step == 1)
            {
                if (!host.Undo())
                    failures.push_back("the deletion was not undone");
            }
            else if (step == 6)
            {
                if (!Named(scene, L"Placeholder") || CountPreviews(scene) != 1)
                    failures.push_back("the placeholder brought back has " + std::to_string(CountPreviews(scene)) +
                                       " previews");
                PostQuitMessage(0);
            }
        });
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

namespace
{
// A script run one step at a time: a step is called once a frame until it
// returns true, then the next one starts.
class Steps
{
public:
    using Step = std::function<bool()>;
    Steps& Then(Step step)
    {
        // Steps are stored in the order they are added and are never removed.
        m_Steps.push_back(std::move(step));
        return *this;
    }
    Steps& Do(std::function<void()> action)
    {
        // The action runs once and its step ends at once, taking one frame.
        return Then(
            [action]
            {
                action();
                return true;
            });
    }
    Steps& Wait(int frames)
    {
        // The counter lives on the heap, so every copy of the std::function shares it. Wait(3)
        // ends on its third call, and Wait(0) ends on its first.
        auto left = std::make_shared<int>(frames);
        return Then([left] { return --*left <= 0; });
    }
    // True once every step is done.
    bool Run()
    {
        // At most one step is called per Run. A step that finishes moves to the next one, which
        // starts on the following call. Once all steps are done, further calls do nothing.
        if (m_Next < m_Steps.size() && m_Steps[m_Next]())
            ++m_Next;
        return m_Next == m_Steps.size();
    }

private:
    std::vector<Step> m_Steps;
    std::size_t m_Next = 0;
};

ImGuiWindow* WindowOf(const EditorWindow* pWindow)
{
    // Gives null for a null editor window, or when ImGui has no window with that title.
    return pWindow ? ImGui::FindWindowByName(pWindow->GetWindowTitle().c_str()) : nullptr;
}

std::string ReadAll(const fs::path& path)
{
    // The file is read in binary so its bytes compare exactly, and a missing file gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}

// The five asset windows opened from the Window menu with clicks and drawn
// in the real window for frames: each lists what its config file in the
// level's Resources/Config/ holds. A model row dragged from the Models
// window onto the model field of the selected object's inspector gives the
// model that mesh, as one step. The Prefab window saves the selected object
// as a prefab file (the object as the level writes it) and lists it; its
// Create makes an instance in the level as one step, selected. A window
// closed by its button writes its list; the others write theirs when the
// editor ends; nothing is written outside the copy. The material window
// makes a material of every type, and one handed to the level is a step.
TEST_F(EditorHostTest, TheAssetWindowsOpenedFromTheMenuAndUsed)
{
    // The repository's config files are read before the run, to prove afterwards that none was
    // written.
    const fs::path repoConfig = m_Home / "Resources/Config";
    std::vector<std::pair<fs::path, std::string>> shipped;
    for (const fs::directory_entry& entry : fs::directory_iterator(repoConfig))
        shipped.emplace_back(entry.path(), ReadAll(entry.path()));
    ASSERT_FALSE(shipped.empty());
    const std::wstring prefabPath = L"Resources/Prefabs/TreeCopy.json";
    std::vector<std::string> failures;
    std::unique_ptr<XTestHand> hand;
    int windowX = 0, windowY = 0;
    Steps steps;
    EditorHost* pHost = nullptr;
    HostScene* pScene = nullptr;
    // Returning true ends the current step once the failure is recorded, while Fail also ends the
    // run.
    const auto fail = [&](const std::string& what)
    {
        Fail(failures, what);
        return true;
    };
    const auto point = [&](const ImVec2& at)
    { hand->MovePointerTo(windowX + static_cast<int>(at.x), windowY + static_cast<int>(at.y)); };
    const auto middle = [](const ImVec2& min, const ImVec2& max)
    { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); };
    // A click through the menu: its title, then the key's item.
    const auto openFromMenu = [&](const std::string& key)
    {
        steps.Do([&] { point(middle(pHost->GetMenu().GetWindowMenu().Min, pHost->GetMenu().GetWindowMenu().Max)); })
            .Do([&] { hand->LeftButton(true); })
            .Do([&] { hand->LeftButton(false); })
            .Wait(2)
            .Then(
                [&, key]
                {
                    ImVec2 min, max;
                    // Two frames after the menu title is clicked, the menu is open and its item's
                    // rectangle can be found.
                    if (!pHost->GetAssetWindows().GetMenuItem(key, min, max))
                        return fail("the Window menu shows no item for " + key);
                    point(middle(min, max));
                    return true;
                })
            .Do([&] { hand->LeftButton(true); })
            .Do([&] { hand->LeftButton(false); })
            .Wait(3)
            .Then(
                [&, key]
                {
                    if (!pHost->GetAssetWindows().Find(key))
                        return fail("choosing " + key + " in the Window menu opened no window");
                    return true;
                });
    };
    // The pointer put on the points one after the other, each seen for a
    // frame, until ImGui finds the item hovered (or accepting a drop).
    const auto sweep =
        [&](std::function<std::vector<ImVec2>()> points, std::function<bool()> found, const std::string& what)
    {
        // The counters are shared so every copy of the step sees the same progress. On odd frames
        // the step only waits, so each point stays under the pointer for a frame before found is
        // asked.
        auto next = std::make_shared<std::size_t>(0);
        auto frame = std::make_shared<int>(0);
        steps.Then(
            [=, &failures]
            {
                if ((*frame)++ % 2 == 1)
                    return false;
                // found is checked only after the pointer has been moved at least once. The points
                // are worked out again each time, from the layout as it is now.
                if (*next > 0 && found())
                    return true;
                const std::vector<ImVec2> all = points();
                if (*next >= all.size())
                {
                    Fail(failures, what + " was not found under the pointer");
                    return true;
                }
                point(all[(*next)++]);
                return false;
            });
    };
    const auto hovered = [](ImGuiWindow* pWindow, const char* label)
    { return pWindow && ImGui::GetCurrentContext()->HoveredId == pWindow->GetIDNoKeepAlive(label); };
    const auto asList = [](const EditorWindow* pWindow) { return dynamic_cast<const PathListWindow*>(pWindow); };

    for (const char* key : {"Font", "Material", "Model", "Prefab", "Sprite"})
        openFromMenu(key);
    steps.Wait(10).Then(
        [&]
        {
            // The lists of the config files copied with the level.
            for (const auto& [file, key] : {std::pair{"FontsConfig.json", "Font"},
                                            {"ModelsConfig.json", "Model"},
                                            {"PrefabConfig.json", "Prefab"},
                                            {"SpritesConfig.json", "Sprite"}})
            {
                // Each list window must hold exactly as many paths as its config file has members.
                // The Material window has no list and is not checked here.
                const rapidjson::Document config = ParseFile(std::string("Resources/Config/") + file);
                const auto* pList = asList(pHost->GetAssetWindows().Find(key));
                if (!pList || !config.IsObject() || pList->GetPaths().size() != config.MemberCount())
                    failures.push_back(std::string(key) + ": the window does not list its config file's paths");
            }
            GameObject* pTree = Named(*pScene, L"Tree1");
            if (!pTree || !pTree->GetComponent<ModelComponent>())
                return fail("the level has no Tree1 with a model");
            // Selecting Tree1 makes the inspector show its model's panel, which the drag targets.
            pScene->SetSelectedObject(pTree);
            return true;
        });
    // The Models window in front, a row dragged onto the model's field.
    openFromMenu("Model");
    const std::wstring sphere = L"Resources/Meshes/Sphere.twm";
    auto editsBefore = std::make_shared<std::size_t>(0);
    steps.Wait(3).Then(
        [&]
        {
            const auto* pList = asList(pHost->GetAssetWindows().Find("Model"));
            ImGuiWindow* pWindow = WindowOf(pList);
            const auto it = pList ? std::find(pList->GetPaths().begin(), pList->GetPaths().end(), sphere)
                                  : std::vector<std::wstring>::const_iterator{};
            if (!pWindow || it == pList->GetPaths().end())
                return fail("the Models window lists no sphere");
            const ImGuiStyle& style = ImGui::GetStyle();
            // Rows are taken as one frame high plus item spacing from the window's content start,
            // so row n is found at n such steps plus half a frame.
            const float row = static_cast<float>(it - pList->GetPaths().begin());
            point(ImVec2(pWindow->DC.CursorStartPos.x + 20.0f,
                         pWindow->DC.CursorStartPos.y + row * (ImGui::GetFrameHeight() + style.ItemSpacing.y) +
                             ImGui::GetFrameHeight() * 0.5f));
            *editsBefore = pHost->GetEdits().GetUndoList().GetPosition();
            return true;
        });
    // After the press, two moves of (8, 2) carry the pointer past ImGui's drag threshold, so a
    // drag of the row starts.
    steps.Do([&] { hand->LeftButton(true); })
        .Do([&] { hand->MovePointerBy(8, 2); })
        .Do([&] { hand->MovePointerBy(8, 2); });
    steps.Wait(2).Then(
        [&]
        {
            const ImGuiPayload* pPayload = ImGui::GetDragDropPayload();
            if (!pPayload || !pPayload->IsDataType(EditorGui::ModelPayload))
                return fail("dragging a row of the Models window offers no model");
            return true;
        });
    // The candidate points run down the second panel, the model's, 10 pixels apart at 30 pixels in
    // from its left edge.
    sweep(
        [&]
        {
            std::vector<ImVec2> points;
            const std::vector<ImVec2>& tops = pHost->GetInspector().GetPanelTops();
            if (tops.size() >= 2)
                for (int i = 1; i < 16; ++i)
                    points.emplace_back(tops[1].x + 30.0f, tops[1].y + static_cast<float>(i) * 10.0f);
            return points;
        },
        [] { return ImGui::GetCurrentContext()->DragDropAcceptIdCurr != 0; }, "the model field's drop target");
    steps.Do([&] { hand->LeftButton(false); })
        .Wait(4)
        .Then(
            [&]
            {
                GameObject* pTree = Named(*pScene, L"Tree1");
                const auto* pModel = pTree ? pTree->GetComponent<ModelComponent>() : nullptr;
                if (!pModel || pModel->GetAssetFile() != sphere)
                    return fail("the model dropped on the field did not reach the model");
                // The model must have changed and the undo list moved by exactly one, so the drop
                // is a single step.
                if (pHost->GetEdits().GetUndoList().GetPosition() != *editsBefore + 1)
                    return fail("the dropped model is not one step");
                pHost->Undo();
                return true;
            })
        .Wait(2)
        .Then(
            [&]
            {
                GameObject* pTree = Named(*pScene, L"Tree1");
                const auto* pModel = pTree ? pTree->GetComponent<ModelComponent>() : nullptr;
                if (!pModel || pModel->GetAssetFile() != L"Resources/Meshes/Cube.twm")
                    failures.push_back("the dropped model undone is not the cube again");
                pScene->SetSelectedObject(pTree);
                return true;
            });

    // The selected object saved as a prefab through the Prefab window.
    openFromMenu("Prefab");
    steps
        .Do(
            [&]
            {
                // The list window is found as const, and the cast lets the new prefab's path be
                // set in it.
                if (auto* pList = const_cast<PathListWindow*>(asList(pHost->GetAssetWindows().Find("Prefab"))))
                    pList->SetNewPath(prefabPath);
            })
        .Wait(2);
    sweep(
        [&]
        {
            std::vector<ImVec2> points;
            if (ImGuiWindow* pWindow = WindowOf(pHost->GetAssetWindows().Find("Prefab")))
            {
                // The second line: the path box, then the button.
                const float y = pWindow->DC.CursorStartPos.y + ImGui::GetTextLineHeight() +
                                ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeight() * 0.5f;
                for (int i = 0; i < 12; ++i)
                    points.emplace_back(pWindow->DC.CursorStartPos.x + pWindow->ItemWidthDefault + 10.0f * i, y);
            }
            return points;
        },
        [&] { return hovered(WindowOf(pHost->GetAssetWindows().Find("Prefab")), "Save"); }, "the Save button");
    // The instance count and undo position are kept in shared state because later steps read them.
    auto instances = std::make_shared<int>(0);
    // Instances keep the name Tree1 and are roots, so counting Tree1 roots counts the original
    // plus any instances.
    const auto countTrees = [&]
    {
        int count = 0;
        for (const GameObject* pRoot : pScene->GetRoots())
            count += pRoot->GetName() == L"Tree1" ? 1 : 0;
        return count;
    };
    steps.Do([&] { hand->LeftButton(true); })
        .Do([&] { hand->LeftButton(false); })
        .Wait(3)
        .Then(
            [&]
            {
                // The prefab file must equal, at float precision, the object as SaveGameObject
                // writes it.
                const rapidjson::Document saved = ParseFile(NarrowBytes(prefabPath));
                rapidjson::Document written;
                written.SetObject();
                pScene->SaveGameObject(written, Named(*pScene, L"Tree1"), written.GetAllocator());
                if (!saved.IsObject() || Difference(written, saved) != "")
                    return fail("the prefab saved is not the object as the level writes it: " +
                                (saved.IsObject() ? Difference(written, saved) : "no file"));
                const auto* pList = asList(pHost->GetAssetWindows().Find("Prefab"));
                if (!pList || std::count(pList->GetPaths().begin(), pList->GetPaths().end(), prefabPath) != 1)
                    return fail("the saved prefab is not listed once");
                *instances = countTrees();
                *editsBefore = pHost->GetEdits().GetUndoList().GetPosition();
                return true;
            });
    // Its Create: an instance in the level.
    sweep(
        [&]
        {
            std::vector<ImVec2> points;
            if (ImGuiWindow* pWindow = WindowOf(pHost->GetAssetWindows().Find("Prefab")))
                for (int i = 0; i < 24; ++i)
                    points.emplace_back(pWindow->DC.CursorStartPos.x + pWindow->ItemWidthDefault + 20.0f,
                                        pWindow->DC.CursorStartPos.y + ImGui::GetFrameHeight() * (0.5f * i + 0.5f));
            return points;
        },
        [&]
        {
            const auto* pList = asList(pHost->GetAssetWindows().Find("Prefab"));
            const std::size_t index = pList
                                          ? std::find(pList->GetPaths().begin(), pList->GetPaths().end(), prefabPath) -
                                                pList->GetPaths().begin()
                                          : 0;
            // Each row's Create button is labelled "Create##" plus the row's index, so the id for
            // the new prefab's row is built from its place in the list.
            return hovered(WindowOf(pList), ("Create##" + std::to_string(index)).c_str());
        },
        "the new prefab's Create button");
    steps.Do([&] { hand->LeftButton(true); })
        .Do([&] { hand->LeftButton(false); })
        .Wait(3)
        .Then(
            [&]
            {
                GameObject* pSelected = pScene->GetSelectedObject();
                // Create must make a root Tree1 and select it. It must then be one undo step,
                // removed by Undo and made again by Redo.
                if (countTrees() != *instances + 1 || !pSelected || pSelected->GetName() != L"Tree1" ||
                    pSelected->GetParent())
                    return fail("Create made no instance of the prefab in the level, selected");
                if (pHost->GetEdits().GetUndoList().GetPosition() != *editsBefore + 1 || !pHost->Undo() ||
                    countTrees() != *instances)
                    return fail("the instance is not one step undone");
                if (!pHost->Redo() || countTrees() != *instances + 1)
                    return fail("the instance undone is not made again by a redo");
                return true;
            });
    // Closed by its button, the Prefab window writes its list.
    sweep(
        [&]
        {
            std::vector<ImVec2> points;
            if (ImGuiWindow* pWindow = WindowOf(pHost->GetAssetWindows().Find("Prefab")))
            {
                const ImRect bar = pWindow->TitleBarRect();
                // The points move left from the title bar's right end in 2-pixel steps, at the
                // bar's vertical middle. "#CLOSE" is the id ImGui gives a window's close button.
                for (int i = 0; i < 6; ++i)
                    points.emplace_back(bar.Max.x - ImGui::GetStyle().FramePadding.x - ImGui::GetFontSize() * 0.5f -
                                            2.0f * i,
                                        (bar.Min.y + bar.Max.y) * 0.5f);
            }
            return points;
        },
        [&] { return hovered(WindowOf(pHost->GetAssetWindows().Find("Prefab")), "#CLOSE"); },
        "the Prefab window's close button");
    steps.Do([&] { hand->LeftButton(true); })
        .Do([&] { hand->LeftButton(false); })
        .Wait(3)
        .Then(
            [&]
            {
                if (pHost->GetAssetWindows().Find("Prefab"))
                    return fail("the close button did not close the Prefab window");
                // The written list must name the saved prefab.
                if (ReadAll("Resources/Config/PrefabConfig.json").find("TreeCopy.json") == std::string::npos)
                    return fail("the closed Prefab window did not write its list");
                // Changed while open: written when the editor ends.
                auto* pSprites = const_cast<PathListWindow*>(asList(pHost->GetAssetWindows().Find("Sprite")));
                // The Sprites window stays open. Its new path reaches its file only when the
                // editor ends, which is checked after the run.
                if (!pSprites || !pSprites->AddPath(L"Resources/Textures/Heart.png"))
                    return fail("the Sprites window took no path");
                return true;
            });
    // Every material type made in the material window and drawn there; one
    // handed to the level is a step.
    auto materials = std::make_shared<std::size_t>(0);
    steps
        .Then(
            [&]
            {
                auto* pWindow = dynamic_cast<MaterialEditorWindow*>(pHost->GetAssetWindows().Find("Material"));
                if (!pWindow)
                    return fail("the material window is not open");
                // A type the window fails to make is recorded, and the other types are still
                // tried.
                for (const std::string& type : MaterialRegistry::Keys())
                    if (!pWindow->CreateMaterial(type))
                        failures.push_back("the material window made no " + type);
                return true;
            })
        .Wait(6)
        .Then(
            [&]
            {
                *materials = pScene->GetMaterials().size();
                *editsBefore = pHost->GetEdits().GetUndoList().GetPosition();
                dynamic_cast<MaterialEditorWindow*>(pHost->GetAssetWindows().Find("Material"))->AddToScene(0);
                return true;
            })
        .Wait(4)
        .Then(
            [&]
            {
                // Handing a material to the level must add exactly one material and one undo step,
                // and one Undo must take it away again.
                if (pScene->GetMaterials().size() != *materials + 1 ||
                    pHost->GetEdits().GetUndoList().GetPosition() != *editsBefore + 1)
                    return fail("the material handed to the level is not one step");
                pHost->Undo();
                return true;
            })
        .Wait(2)
        .Then(
            [&]
            {
                if (pScene->GetMaterials().size() != *materials)
                    failures.push_back("the material handed to the level is there after the undo");
                PostQuitMessage(0);
                return true;
            });

    // pHost, pScene and the hand are set on frame 3, before the first step runs on frame 4,
    // because every queued step uses them.
    Run("Resources/Scenes/Startup.json", 600,
        [&](EditorHost& host, int frame)
        {
            if (frame < 3)
                return;
            if (frame == 3)
            {
                pHost = &host;
                pScene = host.GetScene();
                if (!TakeHand(hand, windowX, windowY))
                    return Fail(failures, "no X test extension on the editor's window");
                return;
            }
            steps.Run();
        });
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    // Written when the editor ended.
    const std::string sprites = ReadAll("Resources/Config/SpritesConfig.json");
    EXPECT_EQ(std::count(sprites.begin(), sprites.end(), ','), 5) << sprites;
    // None of the repository's config files may differ from what they held before the run.
    for (const auto& [path, text] : shipped)
        EXPECT_EQ(ReadAll(path), text) << path << " of the repository was written";
    // The saved prefab must exist only in the copy, never in the repository's Prefabs.
    EXPECT_FALSE(fs::exists(m_Home / "Resources/Prefabs/TreeCopy.json"));
}

namespace
{
// The window's pixels that differ between two readings, counted where keep
// says (x, y). A unit or two of a channel is no difference: the software
// rasteriser rounds a blend into a texture and into the window alike but
// for the odd edge pixel.
template <typename Where>
int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, int height, Where keep)
{
    // Readings of different sizes give -1, which the callers treat as a difference.
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
            // A pixel counts only where keep allows it and when some channel differs by more than
            // 2.
            if (keep(x, y) &&
                (std::abs(a[i] - b[i]) > 2 || std::abs(a[i + 1] - b[i + 1]) > 2 || std::abs(a[i + 2] - b[i + 2]) > 2))
                ++count;
        }
    return count;
}
}

// The panels and an asset window, copied from their last drawing while
// they draw the same, show in the window exactly what they show drawn
// afresh, before and after an edit changes what the inspector shows (a
// copy kept past a change would show the old name).
TEST_F(EditorHostTest, ThePanelsCopiedWhileUnchangedShowWhatTheyDraw)
{
    std::vector<std::string> failures;
    std::unique_ptr<XWindowKeeper> screen;
    Steps steps;
    EditorHost* pHost = nullptr;
    std::vector<std::uint8_t> copied, drawn;
    int width = 0, height = 0;
    std::uint64_t copies = 0;
    ImVec2 assetMin, assetMax;
    const auto read = [&](std::vector<std::uint8_t>& into)
    {
        // A failed read also ends the run through Fail.
        if (!screen->Read(into, width, height))
            Fail(failures, "the window could not be read");
    };
    // Everything but the level's picture, the asset window over it kept.
    const auto outsideTheLevel = [&](int x, int y)
    {
        // Pixels in the level's picture are skipped unless the asset window lies over them.
        const PictureRect& area = GetPictureArea();
        const bool inView = x >= area.X && x < area.X + area.Width && y >= area.Y && y < area.Y + area.Height;
        const bool inAsset = x >= assetMin.x && x < assetMax.x && y >= assetMin.y && y < assetMax.y;
        return !inView || inAsset;
    };
    // Only the rightmost 420 columns of the window are compared.
    const auto inInspector = [&](int x, int) { return x >= width - 420; };
    // Copies on, frames drawn and copied, read; copies off, read again.
    const auto compare = [&](const std::string& when)
    {
        // Copying is turned on and four frames pass. Over the next four, the copy counter must
        // rise by at least 3. Then the window is read with copies, copying is turned off, and four
        // frames later it is read again as drawn afresh.
        steps.Do([&] { ImGuiBackEnds::SetStillCopies(true); })
            .Wait(4)
            .Do([&] { copies = ImGuiBackEnds::GetStillCopies(); })
            .Wait(4)
            .Do(
                [&, when]
                {
                    if (ImGuiBackEnds::GetStillCopies() < copies + 3)
                        failures.push_back("the unchanged panels were drawn, not copied, " + when);
                    read(copied);
                    ImGuiBackEnds::SetStillCopies(false);
                })
            .Wait(4)
            .Do(
                [&, when]
                {
                    read(drawn);
                    // Any pixel that differs outside the level's picture fails the comparison.
                    const int differing = Differing(copied, drawn, width, height, outsideTheLevel);
                    if (differing != 0)
                        failures.push_back("the copied panels differ from the drawn ones in " +
                                           std::to_string(differing) + " pixels " + when);
                });
    };
    std::vector<std::uint8_t> before;
    steps
        .Do(
            [&]
            {
                screen =
                    std::make_unique<XWindowKeeper>(static_cast<SDL_Window*>(AppSettings::WindowHandle->SdlWindow()));
                HostScene& scene = *pHost->GetScene();
                scene.SetSelectedObject(Named(scene, L"CameraRig"));
                // The first registered window kind is opened, so some asset window lies over the
                // level's picture.
                const std::string key = EditorWindowRegistry::Keys().front();
                EditorWindow* pWindow = pHost->GetAssetWindows().Open(scene, key);
                if (!pWindow)
                    Fail(failures, "no asset window opened for " + key);
            })
        .Wait(3)
        .Do(
            [&]
            {
                const std::string key = EditorWindowRegistry::Keys().front();
                if (const ImGuiWindow* pWindow = WindowOf(pHost->GetAssetWindows().Find(key)))
                {
                    // The asset window's rectangle is kept so outsideTheLevel keeps the pixels it
                    // covers.
                    assetMin = pWindow->Pos;
                    assetMax = ImVec2(pWindow->Pos.x + pWindow->Size.x, pWindow->Pos.y + pWindow->Size.y);
                }
                else
                    Fail(failures, "the asset window is not drawn");
            });
    compare("before the edit");
    // before keeps the freshly drawn picture from the first comparison. After the rename, copied
    // holds the copied picture, and the inspector area of the two must differ.
    steps.Do([&] { before = drawn; })
        .Do([&] { pHost->GetEdits().Rename(Named(*pHost->GetScene(), L"CameraRig"), L"Rig renamed"); });
    compare("after the edit");
    steps.Then(
        [&]
        {
            // A result of 0, or -1 for readings of different sizes, both fail.
            if (Differing(before, copied, width, height, inInspector) <= 0)
                failures.push_back("the inspector shows the same before and after the rename");
            PostQuitMessage(0);
            return true;
        });
    Run("Resources/Scenes/Startup.json", 200,
        [&](EditorHost& host, int frame)
        {
            // pHost is refreshed every frame. Steps run only while no failure is recorded, and any
            // failure ends the run.
            pHost = &host;
            if (frame >= 3 && failures.empty())
                steps.Run();
            else if (!failures.empty())
                PostQuitMessage(0);
        });
    // Copying is turned back on after the run, since a run ended by a failure may have left it
    // off.
    ImGuiBackEnds::SetStillCopies(true);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

// The editor as a level maker uses it: tarnwick_editor's own classes in its
// real window, on an X server of this program's own, the pointer and the
// keys through the server's test extension. Every run works in a folder of
// its own whose Resources/ holds copies of the shipped levels (the other
// assets are links to the shipped ones), so saving writes only there.
#include "editor/EditorCamera.h"
#include "editor/EditorHost.h"
#include "editor/HostScene.h"
#include "editor/JsonMerge.h"
#include "engine/core/AppSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "game/registry/ComponentRegistry.h"
#include "game/registry/Editor.h"
#include "game/registry/PostEffectRegistry.h"
#include "game/scene/SceneDocument.h"
#include "gameplay/posteffects/PostProcessingComponentEditor.h"
#include "main/EditorGame.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"
#include "tests/player/OwnXServer.h"
#include "tests/player/XTestHand.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <imgui.h>
#include <memory>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
rapidjson::Document Parse(const std::string& text)
{
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return document;
}

rapidjson::Document ParseFile(const std::string& path) { return Parse(SceneDocument::ReadFile(path)); }

// Where two documents differ (empty: nowhere), with the same members in the
// same order and numbers equal as floats (exact: as written).
std::string Difference(const rapidjson::Value& a, const rapidjson::Value& b, const std::string& at = "",
                       bool exact = false)
{
    if (a.IsNumber() && b.IsNumber())
        return (exact ? a == b : static_cast<float>(a.GetDouble()) == static_cast<float>(b.GetDouble()))
                   ? ""
                   : at + ": numbers differ";
    if (a.GetType() != b.GetType())
        return at + ": types differ";
    if (a.IsArray())
    {
        if (a.Size() != b.Size())
            return at + ": sizes differ";
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i)
            if (std::string d = Difference(a[i], b[i], at + "[" + std::to_string(i) + "]", exact); !d.empty())
                return d;
        return "";
    }
    if (a.IsObject())
    {
        auto ia = a.MemberBegin();
        auto ib = b.MemberBegin();
        for (; ia != a.MemberEnd() && ib != b.MemberEnd(); ++ia, ++ib)
        {
            const std::string name = ia->name.GetString();
            if (ia->name != ib->name)
                return at + "/" + name + ": member named " + ib->name.GetString() + " in its place";
            if (std::string d = Difference(ia->value, ib->value, at + "/" + name, exact); !d.empty())
                return d;
        }
        if (ia != a.MemberEnd() || ib != b.MemberEnd())
            return at + ": member counts differ";
        return "";
    }
    return a == b ? "" : at + ": values differ";
}

GameObject* FindRoot(HostScene& scene, const std::wstring& name)
{
    for (GameObject* pRoot : scene.GetRoots())
        if (pRoot->GetName() == name)
            return pRoot;
    return nullptr;
}

rapidjson::Value* FindObjectNamed(rapidjson::Value& objects, const char* name)
{
    for (auto it = objects.MemberBegin(); it != objects.MemberEnd(); ++it)
        if (it->value.IsObject() && it->value.HasMember("name") && it->value["name"] == name)
            return &it->value;
    return nullptr;
}

class EditorHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(OwnXServer::Start(why)) << why;
        m_Home = fs::current_path();
        const fs::path resources = m_Folder.Path() / "Resources";
        fs::create_directories(resources / "Scenes");
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Home / "Resources"))
            if (entry.path().filename() != "Scenes")
                fs::create_directory_symlink(entry.path(), resources / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Home / "Resources/Scenes"))
            fs::copy_file(entry.path(), resources / "Scenes" / entry.path().filename());
        fs::current_path(m_Folder.Path());
    }

    void TearDown() override { fs::current_path(m_Home); }

    // The editor on level for at most frames frames, script running first in
    // each; it quits the run (PostQuitMessage) when done.
    void Run(const std::string& level, int frames, const std::function<void(EditorHost&, int)>& script)
    {
        auto pGame = std::make_unique<EditorGame>(level);
        EditorHost& host = pGame->GetHost();
        host.SetFrameHook([&](int frame) { script(host, frame); });
        EXPECT_EQ(gamerun::RunScripted(*pGame, frames), 0);
    }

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
// nothing else changed. F5 plays the level (the player falls, the gameplay
// runs), F5 again stops: the edit is what it was, unchanged and unsaved
// nothing.
TEST_F(EditorHostTest, SelectTypeSavePlayAndStopThroughTheWindow)
{
    const std::string level = "Resources/Scenes/Startup.json";
    const rapidjson::Document read = ParseFile(level);
    std::vector<std::string> failures;
    std::unique_ptr<XTestHand> hand;
    GameObject* pSpawn = nullptr;
    int windowX = 0, windowY = 0;
    std::string savedText;
    const auto point = [&](float x, float y)
    { hand->MovePointerTo(windowX + static_cast<int>(x), windowY + static_cast<int>(y)); };
    Run(level, 400,
        [&](EditorHost& host, int frame)
        {
            switch (frame)
            {
            case 3:
            {
                SDL_Window* pWindow = static_cast<SDL_Window*>(AppSettings::WindowHandle->SdlWindow());
                hand = std::make_unique<XTestHand>(pWindow);
                if (!hand->IsReady())
                    return Fail(failures, "no X test extension on the editor's window");
                SDL_GetWindowPosition(pWindow, &windowX, &windowY);
                hand->Focus(true);
                pSpawn = FindRoot(*host.GetScene(), L"SpawnPoint");
                if (!pSpawn)
                    return Fail(failures, "the level has no SpawnPoint");
                break;
            }
            case 6:
            {
                ImVec2 min, max;
                if (!host.GetHierarchy().GetRow(pSpawn, min, max))
                    return Fail(failures, "the hierarchy shows no SpawnPoint row");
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
            case 17: hand->Key("Return", true); break;
            case 18: hand->Key("Return", false); break;
            case 21:
                if (pSpawn->GetTransform()->GetPosition().x != 12.5f)
                    return Fail(failures, "the typed position did not reach the transform: x is " +
                                              std::to_string(pSpawn->GetTransform()->GetPosition().x));
                if (!host.HasUnsavedChanges() || host.GetTitle().find(L" *") == std::wstring::npos)
                    return Fail(failures, "the edit is not marked unsaved in the title");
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
                savedText = SceneDocument::ReadFile(level);
                hand->Key("F5", true);
                break;
            case 26: hand->Key("F5", false); break;
            case 30:
                if (!host.IsPlaying())
                    return Fail(failures, "F5 did not play the level");
                break;
            case 90: hand->Key("F5", true); break;
            case 91: hand->Key("F5", false); break;
            case 95:
            {
                if (host.IsPlaying())
                    return Fail(failures, "F5 did not stop the level");
                if (host.HasUnsavedChanges())
                    failures.push_back("playing marked the edit changed");
                const rapidjson::Document now = host.GetRecord().WriteDocument(*host.GetScene());
                const rapidjson::Document saved = Parse(savedText);
                if (const std::string d = Difference(saved, now); !d.empty())
                    failures.push_back("the edit after Play and Stop is not the one saved: " + d);
                PostQuitMessage(0);
                break;
            }
            default: break;
            }
        });
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    ASSERT_FALSE(savedText.empty());
    rapidjson::Document saved = Parse(savedText);
    rapidjson::Document original;
    original.CopyFrom(read, original.GetAllocator());
    rapidjson::Value* pSaved = FindObjectNamed(saved["GameObjects"], "SpawnPoint");
    rapidjson::Value* pRead = FindObjectNamed(original["GameObjects"], "SpawnPoint");
    ASSERT_TRUE(pSaved && pRead);
    rapidjson::Value& position = (*pSaved)["Transform"]["position"];
    ASSERT_TRUE(position.IsArray() && position.Size() == 3);
    EXPECT_EQ(position[0].GetDouble(), 12.5);
    // With the one value put back, the file is the one that was read.
    position[0].CopyFrom((*pRead)["Transform"]["position"][0], saved.GetAllocator());
    EXPECT_EQ(Difference(original, saved), "");
    EXPECT_EQ(Difference(original, saved, "", true), "") << "a member was written other than as read";
}

// Every component type of the registry added through the editor to an
// object of its own and drawn in the real window for a few frames (the
// post-processing component with every post effect); ImGui's assertions
// and the sanitizers stop the program on a fault.
TEST_F(EditorHostTest, EveryComponentTypeAddedAndDrawn)
{
    std::vector<std::string> keys = ComponentRegistry::Keys();
    std::erase(keys, std::string("Transform"));
    std::vector<std::string> failures;
    GameObject* pObject = nullptr;
    std::size_t next = 0;
    Run("Resources/Scenes/Level2.json", 60 + 3 * static_cast<int>(keys.size()),
        [&](EditorHost& host, int frame)
        {
            if (frame < 5 || frame % 3 != 0)
                return;
            if (pObject && host.GetInspector().GetPanelTops().size() != 2)
                failures.push_back(keys[next - 1] + ": the inspector did not draw both panels");
            if (next == keys.size())
                return PostQuitMessage(0);
            if (pObject)
                host.GetEdits().DeleteObject(pObject);
            pObject = host.GetEdits().CreateObject(nullptr);
            Editor* pInspector = host.GetEdits().AddComponent(pObject, keys[next]);
            if (!pInspector)
                failures.push_back(keys[next] + ": no inspector");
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
    for (const fs::directory_entry& entry : fs::directory_iterator("Resources/Scenes"))
        files.emplace_back(entry.path().string(), "");
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Home / "Resources/Prefabs"))
    {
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
            if (frame < 3 || frame % 2 != 0)
                return;
            if (next == files.size())
                return PostQuitMessage(0);
            const auto& [path, prefab] = files[next++];
            const rapidjson::Document before = ParseFile(path);
            if (!host.Open(path) || !host.Save())
                return failures.push_back(path + ": " + host.GetMessage());
            const rapidjson::Document after = ParseFile(path);
            if (const std::string d = Difference(before, after); !d.empty())
                failures.push_back(path + " changed in open and save: " + d);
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
                for (GameObject* pObject : host.GetScene()->GetRoots())
                    if (!pObject->GetName().empty())
                        pRoot = pObject;
                if (!pRoot)
                    return Fail(failures, "the level has no object");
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
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit limit{4096, RLIM_INFINITY};
                    setrlimit(RLIMIT_FSIZE, &limit);
                }
                if (host.Save())
                    failures.push_back("a save to a full disk succeeded");
                messages.push_back(host.GetMessage());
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
                if (!host.HasUnsavedChanges() || pRoot->GetName() != L"Renamed")
                    failures.push_back("a failed save lost the edit");
                PostQuitMessage(0);
            }
        });
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find(mounted ? "No space left" : "Cannot save"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find(mounted ? "Read-only" : "Cannot save"), std::string::npos) << messages[1];
    EXPECT_EQ(SceneDocument::ReadFile(level), text) << "a failed save changed the file";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "a failed save left a file behind";
    if (mounted)
        ::umount2(folder.c_str(), MNT_DETACH);
    else
        fs::permissions(folder, fs::perms::owner_all);
}

// The asset windows in a headless ImGui context over an editing scene, in a
// temporary working directory (their config files live at fixed relative
// paths): config files read and written, rows moved, prefabs saved and
// instantiated, materials made and handed to the scene.
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/GameObject.h"
#include "game/editor/EditingScene.h"
#include "game/editor/EditorGui.h"
#include "game/editor/FontEditorWindow.h"
#include "game/editor/MaterialEditorWindow.h"
#include "game/editor/ModelEditorWindow.h"
#include "game/editor/PrefabEditorWindow.h"
#include "game/editor/SpriteEditorWindow.h"
#include "game/references/PendingReferences.h"
#include "game/registry/EditorWindowRegistry.h"
#include "game/registry/MaterialRegistry.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

using namespace filescenetest;
namespace fs = std::filesystem;

namespace
{
class EditorWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Home = fs::current_path();
        m_Folder = m_Temp.Path();
        for (const char* folder :
             {"Resources/SpriteFonts", "Resources/Meshes", "Resources/Prefabs", "Resources/Sprites"})
            ASSERT_TRUE(fs::create_directories(m_Folder / folder));
        fs::current_path(m_Folder);
        Write("level.json", R"({"Materials": {}, "GameObjects": {}})");
        RegisterTestTypes();
        m_pScene = new EditingScene(L"Editing", "level.json");
        SceneManager::GetInstance()->AddGameScene(m_pScene);
        SceneManager::GetInstance()->Initialize(nullptr, nullptr, nullptr);
    }

    void TearDown() override
    {
        SceneManager::Release();
        fs::current_path(m_Home);
    }

    // Relative to the test's folder; a failed write fails the test.
    void Write(const std::string& path, const std::string& text) { m_Temp.Write(path, text); }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    template <typename Window>
    std::unique_ptr<Window> Make(const char* key)
    {
        EditorWindow* pWindow = EditorWindowRegistry::Create(key, m_pScene);
        auto* pTyped = dynamic_cast<Window*>(pWindow);
        EXPECT_NE(pTyped, nullptr) << key;
        if (!pTyped)
            delete pWindow;
        return std::unique_ptr<Window>(pTyped);
    }

    // The id of label inside the window, under the ids pushed by scope.
    ImGuiID IdIn(EditorWindow& window, const char* label, const std::function<void()>& scope = {})
    {
        ImGuiID id = 0;
        m_Gui.Frame(
            [&]
            {
                DrawInView(window);
                ImGui::Begin(window.GetWindowTitle().c_str());
                id = HeadlessImGui::IdInCurrentWindow(label, scope);
                ImGui::End();
            });
        return id;
    }

    // The window in full view of the test display, whatever size it asked for.
    static void DrawInView(EditorWindow& window)
    {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(480.0f, 440.0f));
        window.Draw();
    }

    bool Click(EditorWindow& window, ImGuiID id)
    {
        return m_Gui.Click(id, [&] { DrawInView(window); });
    }

    HeadlessImGui m_Gui;
    const GameScene::TimerSourceOverride m_Timer{&Now, 1000};
    EditingScene* m_pScene = nullptr;
    fs::path m_Home;
    TempFolder m_Temp;
    fs::path m_Folder;
};
}

TEST_F(EditorWindows, RegistryMakesTheFiveWindows)
{
    struct Row
    {
        const char* key;
        const char* name;
        bool usesConfig;
        int flags;
    };
    const Row rows[] = {{"Font", "Fonts", true, 0},
                        {"Material", "Material", false, ImGuiWindowFlags_MenuBar},
                        {"Model", "Models", true, 0},
                        {"Prefab", "Prefab", true, 0},
                        {"Sprite", "Sprites", true, 0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.key);
        std::unique_ptr<EditorWindow> pWindow(EditorWindowRegistry::Create(row.key, m_pScene));
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetName(), row.name);
        EXPECT_EQ(pWindow->GetConfigPath(), std::string("Resources/Config/") + row.name + "Config.json");
        EXPECT_EQ(pWindow->UsesConfig(), row.usesConfig);
        EXPECT_EQ(pWindow->GetWindowFlags(), row.flags);
        EXPECT_EQ(pWindow->GetOwner(), m_pScene);
        EXPECT_TRUE(pWindow->IsOpen());
        if (auto* pList = dynamic_cast<PathListWindow*>(pWindow.get()))
        {
            EXPECT_EQ(pList->GetNewPath(), pList->GetDefaultFolder());
        }
    }
    EXPECT_EQ(Make<FontEditorWindow>("Font")->GetDefaultFolder(), L"Resources/SpriteFonts/");
    EXPECT_EQ(Make<SpriteEditorWindow>("Sprite")->GetJsonKey(), "Sprite");
}

// Any key is read; only checked paths get in; the file is written back
// compactly under the window's own key when the window is closed.
TEST_F(EditorWindows, ConfigReadOnFirstDrawAndWrittenAtClose)
{
    Write("Resources/SpriteFonts/a.fnt", "");
    Write("Resources/SpriteFonts/b.fnt", "");
    fs::create_directories("Resources/Config");
    Write(
        "Resources/Config/FontsConfig.json",
        R"({"Fonts": "Resources/SpriteFonts/a.fnt", "X": "Resources/SpriteFonts/b.fnt", "Fonts": "Resources/SpriteFonts/gone.fnt",
              "Fonts": "Resources/SpriteFonts/a.txt", "Fonts": 42, "Fonts": ["Resources/SpriteFonts/a.fnt"]})");
    auto pWindow = Make<FontEditorWindow>("Font");
    EXPECT_FALSE(pWindow->IsConfigLoaded());
    EXPECT_TRUE(pWindow->GetPaths().empty()) << "nothing is read before the first draw";
    bool closed = true;
    m_Gui.Frame([&] { closed = pWindow->Draw(); });
    EXPECT_FALSE(closed);
    EXPECT_TRUE(pWindow->IsConfigLoaded());
    ASSERT_EQ(pWindow->GetPaths(),
              (std::vector<std::wstring>{L"Resources/SpriteFonts/a.fnt", L"Resources/SpriteFonts/b.fnt"}));

    // Changes reach the file only at closing.
    EXPECT_FALSE(pWindow->AddPath(L"Resources/SpriteFonts/none.fnt"));
    EXPECT_TRUE(pWindow->AddPath(L"Resources/SpriteFonts/a.fnt"));
    m_Gui.Frame([&] { pWindow->Draw(); });
    EXPECT_NE(Read("Resources/Config/FontsConfig.json").find("\"X\""), std::string::npos);
    pWindow->SetOpen(false);
    m_Gui.Frame([&] { closed = pWindow->Draw(); });
    EXPECT_TRUE(closed);
    EXPECT_EQ(
        Read("Resources/Config/FontsConfig.json"),
        R"({"Fonts":"Resources/SpriteFonts/a.fnt","Fonts":"Resources/SpriteFonts/b.fnt","Fonts":"Resources/SpriteFonts/a.fnt"})");
}

// A missing file gives an empty list quietly; a damaged one is named in a
// warning and gives an empty list; a zero byte ends a path.
TEST_F(EditorWindows, BadConfigFilesAreReportedNotFatal)
{
    Write("Resources/Meshes/m.twm", "");
    {
        LogCapture log;
        auto pWindow = Make<ModelEditorWindow>("Model");
        m_Gui.Frame([&] { pWindow->Draw(); });
        EXPECT_TRUE(pWindow->GetPaths().empty());
        EXPECT_TRUE(log.Lines().empty());
    }
    fs::create_directories("Resources/Config");
    const std::string damaged[] = {"{\"Model\": \"Resources/Meshes/m.twm\"", "[\"Resources/Meshes/m.twm\"]", "",
                                   "\"text\""};
    for (const std::string& text : damaged)
    {
        SCOPED_TRACE(text);
        Write("Resources/Config/ModelsConfig.json", text);
        LogCapture log;
        auto pWindow = Make<ModelEditorWindow>("Model");
        m_Gui.Frame([&] { pWindow->Draw(); });
        EXPECT_TRUE(pWindow->GetPaths().empty());
        EXPECT_TRUE(log.Contains(L"ModelsConfig.json"));
    }
    Write("Resources/Config/ModelsConfig.json", std::string("{\"Model\": \"Resources/Meshes/m.twm\\u0000.png\"}"));
    auto pWindow = Make<ModelEditorWindow>("Model");
    m_Gui.Frame([&] { pWindow->Draw(); });
    EXPECT_EQ(pWindow->GetPaths(), std::vector<std::wstring>{L"Resources/Meshes/m.twm"});
}

// The buttons of the rows: no "Up" on the first row, no "Down" on the last,
// and a Delete in the middle of the list.
TEST_F(EditorWindows, RowButtonsMoveAndDeletePaths)
{
    for (const char* name : {"a", "b", "c"})
        Write(std::string("Resources/Meshes/") + name + ".twm", "");
    auto pWindow = Make<ModelEditorWindow>("Model");
    for (const wchar_t* path : {L"Resources/Meshes/a.twm", L"Resources/Meshes/b.twm", L"Resources/Meshes/c.twm"})
        ASSERT_TRUE(pWindow->AddPath(path));
    const auto row = [](int i) { return [i] { ImGui::PushID(i); }; };
    const auto draw = [&] { DrawInView(*pWindow); };

    EXPECT_FALSE(m_Gui.Locate(IdIn(*pWindow, "Up", row(0)), draw)) << "the first row has no Up";
    EXPECT_FALSE(m_Gui.Locate(IdIn(*pWindow, "Down", row(2)), draw)) << "the last row has no Down";
    ASSERT_TRUE(Click(*pWindow, IdIn(*pWindow, "Down", row(0))));
    EXPECT_EQ(pWindow->GetPaths(), (std::vector<std::wstring>{L"Resources/Meshes/b.twm", L"Resources/Meshes/a.twm",
                                                              L"Resources/Meshes/c.twm"}));
    ASSERT_TRUE(Click(*pWindow, IdIn(*pWindow, "Up", row(2))));
    EXPECT_EQ(pWindow->GetPaths(), (std::vector<std::wstring>{L"Resources/Meshes/b.twm", L"Resources/Meshes/c.twm",
                                                              L"Resources/Meshes/a.twm"}));
    ASSERT_TRUE(Click(*pWindow, IdIn(*pWindow, "Delete", row(1))));
    EXPECT_EQ(pWindow->GetPaths(), (std::vector<std::wstring>{L"Resources/Meshes/b.twm", L"Resources/Meshes/a.twm"}));
}

// The add button takes the typed path only when it passes the check, and a
// dropped model path; the new-path text goes back to the folder after a
// typed add only.
TEST_F(EditorWindows, AddButtonTakesCheckedTypedAndDroppedPaths)
{
    Write("Resources/Meshes/typed.twm", "");
    Write("Resources/Meshes/dropped.twm", "");
    auto pWindow = Make<ModelEditorWindow>("Model");
    const ImGuiID add = IdIn(*pWindow, "Add Model");

    pWindow->SetNewPath(L"Resources/Meshes/missing.twm");
    ASSERT_TRUE(Click(*pWindow, add));
    EXPECT_TRUE(pWindow->GetPaths().empty());
    EXPECT_EQ(pWindow->GetNewPath(), L"Resources/Meshes/missing.twm");

    pWindow->SetNewPath(L"Resources/Meshes/typed.twm");
    ASSERT_TRUE(Click(*pWindow, add));
    EXPECT_EQ(pWindow->GetPaths(), std::vector<std::wstring>{L"Resources/Meshes/typed.twm"});
    EXPECT_EQ(pWindow->GetNewPath(), L"Resources/Meshes/");

    // The source sits in a window of its own below the model window, so
    // pressing it does not raise anything over the model window.
    std::wstring offered = L"Resources/Meshes/dropped.twm";
    ImGuiID source = 0;
    const auto draw = [&]
    {
        DrawInView(*pWindow);
        ImGui::SetNextWindowPos(ImVec2(0.0f, 450.0f));
        ImGui::SetNextWindowSize(ImVec2(200.0f, 45.0f));
        ImGui::Begin("Source", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::Button("source");
        source = ImGui::GetItemID();
        if (ImGui::BeginDragDropSource())
        {
            EditorGui::SetPathPayload(EditorGui::ModelPayload, offered);
            ImGui::EndDragDropSource();
        }
        ImGui::End();
    };
    m_Gui.Frame(draw);
    pWindow->SetNewPath(L"kept");
    ASSERT_TRUE(m_Gui.DragDrop(source, add, draw));
    EXPECT_EQ(pWindow->GetPaths(),
              (std::vector<std::wstring>{L"Resources/Meshes/typed.twm", L"Resources/Meshes/dropped.twm"}));
    EXPECT_EQ(pWindow->GetNewPath(), L"kept");
    offered = L"Resources/Meshes/absent.twm";
    ASSERT_TRUE(m_Gui.DragDrop(source, add, draw));
    EXPECT_EQ(pWindow->GetPaths().size(), 2u) << "a dropped path that fails the check is not added";

    // A row of the window itself is dragged by its path box (read-only,
    // which holds the hover): dropped on the add button, it is listed again.
    const ImGuiID row = IdIn(*pWindow, "Model", [] { ImGui::PushID(0); });
    ASSERT_TRUE(m_Gui.DragDrop(row, add, draw));
    EXPECT_EQ(pWindow->GetPaths(),
              (std::vector<std::wstring>{L"Resources/Meshes/typed.twm", L"Resources/Meshes/dropped.twm",
                                         L"Resources/Meshes/typed.twm"}));
}

// Saved through the window's button: listed once however often it is
// saved over, and the file reads back as a prefab of the object.
TEST_F(EditorWindows, PrefabSaveAndOverwriteListThePathOnce)
{
    auto pWindow = Make<PrefabEditorWindow>("Prefab");
    GameObject* pObject = m_pScene->CreateGameObject(true, "Crate");
    m_pScene->AddComponentByName(pObject, "TestLink");
    m_pScene->SetSelectedObject(pObject);

    pWindow->SetNewPath(L"Resources/Prefabs/crate.json");
    ASSERT_TRUE(Click(*pWindow, IdIn(*pWindow, "Save")));
    EXPECT_EQ(pWindow->GetPaths(), std::vector<std::wstring>{L"Resources/Prefabs/crate.json"});
    EXPECT_EQ(pWindow->GetNewPath(), L"Resources/Prefabs/");
    const std::string saved = Read("Resources/Prefabs/crate.json");
    EXPECT_EQ(saved.rfind(R"({"GameObject":{"name":"Crate","Active":true,"Tag":0,)", 0), 0u) << saved;
    EXPECT_NE(saved.find("\"TestLink\""), std::string::npos);

    pWindow->SetNewPath(L"Resources/Prefabs/crate.json");
    EXPECT_FALSE(m_Gui.Locate(IdIn(*pWindow, "Save"), [&] { DrawInView(*pWindow); }))
        << "an existing file is overwritten";
    ASSERT_TRUE(Click(*pWindow, IdIn(*pWindow, "Overwrite")));
    EXPECT_EQ(pWindow->GetPaths().size(), 1u);

    // Without a selection there is nothing to save.
    m_pScene->DeleteGameObject(pObject);
    EXPECT_EQ(m_pScene->GetSelectedObject(), nullptr);
    m_Gui.Frames(2, [&] { pWindow->Draw(); });
}

TEST_F(EditorWindows, SavePrefabRefusesUnsafePathsAndSkipsHiddenObjects)
{
    LogCapture log;
    auto pWindow = Make<PrefabEditorWindow>("Prefab");
    GameObject* pObject = m_pScene->CreateGameObject(true, "Crate");
    for (const std::wstring& path :
         {std::wstring(L"../escape.json"), std::wstring(L"/tmp/tarnwick_abs.json"),
          std::wstring(L"Resources/Prefabs/../../escape.json"), std::wstring(L"Resources\\..\\x.json"),
          std::wstring(L"Resources/Prefabs/a.json\0.txt", 29), std::wstring(L"Resources/Prefabs/a.txt")})
    {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        EXPECT_FALSE(pWindow->SavePrefab(pObject, path));
    }
    EXPECT_FALSE(fs::exists(m_Folder.parent_path() / "escape.json"));
    EXPECT_FALSE(fs::exists("Resources/Prefabs/a.json"));
    EXPECT_TRUE(log.Contains(L"Prefab not saved"));

    // The object writer skips unnamed and hidden objects: the file holds {}.
    for (const wchar_t* name : {L"", L"*Hidden*"})
    {
        pObject->SetName(name);
        ASSERT_TRUE(pWindow->SavePrefab(pObject, L"Resources/Prefabs/hidden.json"));
        EXPECT_EQ(Read("Resources/Prefabs/hidden.json"), "{}");
    }
    // A folder in the way cannot be written: reported, nothing listed.
    fs::create_directories("Resources/Prefabs/folder.json");
    pObject->SetName(L"Crate");
    EXPECT_FALSE(pWindow->SavePrefab(pObject, L"Resources/Prefabs/folder.json"));
    EXPECT_TRUE(log.Contains(L"Could not write Resources/Prefabs/folder.json"));
}

// Each instance gets its own ids (a new offset each time), its references
// resolve within itself, and the inspectors stay for the editing host.
TEST_F(EditorWindows, PrefabInstancesGetTheirOwnIds)
{
    LogCapture log;
    Write("Resources/Prefabs/pair.json", Read((m_Home / "tests/data/prefabs/pair.json").string()));
    Write("Resources/Prefabs/no_object.json", R"({"Other": 1})");
    Write("Resources/Prefabs/not_object.json", R"({"GameObject": 5})");
    Write("Resources/Prefabs/broken.json", R"({"GameObject": {"name": "Br)");
    auto pWindow = Make<PrefabEditorWindow>("Prefab");
    GameObject* pFirst = pWindow->Instantiate(L"Resources/Prefabs/pair.json");
    GameObject* pSecond = pWindow->Instantiate(L"Resources/Prefabs/pair.json");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_EQ(Links(pFirst).size(), 1u);
    ASSERT_EQ(Links(pSecond).size(), 1u);
    EXPECT_NE(Links(pFirst)[0]->GetId(), Links(pSecond)[0]->GetId());
    EXPECT_EQ(PendingReferences::GetIdOffset(), 0);
    // Each instance's reference found its own inner object.
    ASSERT_NE(Links(pFirst)[0]->Target.Get(), nullptr);
    ASSERT_NE(Links(pSecond)[0]->Target.Get(), nullptr);
    EXPECT_NE(Links(pFirst)[0]->Target.Get(), Links(pSecond)[0]->Target.Get());
    EXPECT_EQ(Links(pFirst)[0]->Target->Value, 2);
    EXPECT_NE(m_pScene->GetInspectorLists().find(pFirst), m_pScene->GetInspectorLists().end());

    for (const wchar_t* path : {L"Resources/Prefabs/no_object.json", L"Resources/Prefabs/not_object.json",
                                L"Resources/Prefabs/broken.json", L"Resources/Prefabs/missing.json"})
    {
        SCOPED_TRACE(std::string(path, path + wcslen(path)));
        PendingReferences::SetIdOffset(0);
        EXPECT_EQ(pWindow->Instantiate(path), nullptr);
        EXPECT_EQ(PendingReferences::GetIdOffset(), 0);
    }
    EXPECT_TRUE(log.Contains(L"holds no \"GameObject\" object"));
}

// Materials made in the window, handed to the scene (which picks the id),
// listed there and deleted through the list; a type the registry does not
// know makes nothing.
TEST_F(EditorWindows, MaterialWindowCreatesAndHandsOverMaterials)
{
    LogCapture log;
    auto pWindow = Make<MaterialEditorWindow>("Material");
    ASSERT_FALSE(MaterialRegistry::Keys().empty());
    const std::string type = MaterialRegistry::Keys().front();
    EXPECT_FALSE(pWindow->CreateMaterial("NoSuchMaterial"));
    ASSERT_TRUE(pWindow->CreateMaterial(type));
    ASSERT_TRUE(pWindow->CreateMaterial(type));
    ASSERT_EQ(pWindow->GetEditableMaterials().size(), 2u);
    EXPECT_EQ(pWindow->GetEditableMaterials()[0].Name, "new " + type);
    EXPECT_EQ(pWindow->GetEditableMaterials()[0].Id, 0u);
    m_Gui.Frames(2, [&] { pWindow->Draw(); });

    const std::size_t before = m_pScene->GetMaterials().size();
    ASSERT_TRUE(Click(*pWindow, IdIn(*pWindow, "Add Material", [] { ImGui::PushID(0); })));
    ASSERT_EQ(m_pScene->GetMaterials().size(), before + 1);
    const MaterialEntry& added = m_pScene->GetMaterials().back();
    EXPECT_NE(added.Id, 0u);
    EXPECT_NE(added.Editor, nullptr);
    EXPECT_EQ(pWindow->GetEditableMaterials().size(), 1u);

    // The saved list draws its row under the entry's index in the scene.
    const int row = static_cast<int>(m_pScene->GetMaterials().size() - 1);
    const unsigned int id = added.Id;
    // Not while a model draws with it: the model would keep a deleted one.
    GameObject* pObject = m_pScene->CreateGameObject(true, "Drawn");
    auto* pModel = new ModelComponent();
    pObject->AddComponent(pModel);
    pModel->SetMaterial(static_cast<int>(id));
    ASSERT_TRUE(Click(*pWindow, IdIn(*pWindow, "Delete", [row] { ImGui::PushID(row); })));
    EXPECT_TRUE(m_pScene->GetMaterialIds().contains(id));
    EXPECT_NE(pWindow->GetRefusal().find("1 model draws with it"), std::string::npos) << pWindow->GetRefusal();
    pModel->SetMaterial(0);
    ASSERT_TRUE(Click(*pWindow, IdIn(*pWindow, "Delete", [row] { ImGui::PushID(row); })));
    EXPECT_TRUE(pWindow->GetRefusal().empty());
    EXPECT_EQ(m_pScene->GetMaterials().size(), before);
    EXPECT_FALSE(m_pScene->GetMaterialIds().contains(id));
    m_Gui.Frames(2, [&] { pWindow->Draw(); });
    // The window deletes the entry it still holds.
}

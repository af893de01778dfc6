// Every shipped level and prefab read into an editing scene (the inspectors
// stay) and written back as the game writes objects: a prefab as the prefab
// window saves it, a level as its material entries (each one's "id", "name",
// "type" and its inspector's members) and every root object. What is written
// reads back to the same bytes and keeps every member the file gave, with
// the file's value. The frozen copies under tests/data/roundtrip/ hold that
// written text of the shipped files as they stood when the copies were
// made, and of Rest.json, a level of the types and members no shipped file
// uses: written again they give the same bytes, so a change to how any
// inspector reads or writes shows here, down to the order of the members.
// A prefab the game no longer ships is named by its frozen copy, so the
// copies stay whole when the shipped files change.
#include "engine/app/SceneManager.h"
#include "engine/content/ContentManager.h"
#include "engine/physics/PhysxManager.h"
#include "engine/scene/GameObject.h"
#include "game/editor/EditingScene.h"
#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"
#include "game/registry/Editor.h"
#include "game/scene/SceneDocument.h"
#include "main/RegisterGameTypes.h"
#include "platform/strings/WideString.h"
#include "tests/support/GpuTestDevice.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const char* const FrozenFolder = "tests/data/roundtrip";
const char* const MaterialsLevel = "Resources/Scenes/Startup.json";

std::vector<std::string> JsonFiles(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The game's content and physics on a device that draws nothing: meshes,
// textures and cooked meshes load as in the game, so every member that
// depends on a loaded file is written as the game would write it.
GpuTestDevice* g_pGpu = nullptr;

class RoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pGpu = std::make_unique<GpuTestDevice>(GpuDriverType::Null);
        ASSERT_TRUE(*m_pGpu) << m_pGpu->Failure();
        g_pGpu = m_pGpu.get();
        ContentManager::Initialize(m_pGpu->pDevice);
        PhysxManager::GetInstance()->Init();
        RegisterGameTypes();
    }
    void TearDown() override
    {
        PhysxManager::DestroyInstance();
        ContentManager::Release();
        g_pGpu = nullptr;
        m_pGpu.reset();
    }

private:
    std::unique_ptr<GpuTestDevice> m_pGpu;
};

// One editing scene in the scene manager, reading levelPath at Initialize.
class Editing
{
public:
    explicit Editing(const std::string& levelPath)
    {
        m_pScene = new EditingScene(L"RoundTrip", levelPath);
        SceneManager::GetInstance()->AddGameScene(m_pScene);
        SceneManager::GetInstance()->Initialize(nullptr, g_pGpu->pDevice, g_pGpu->pContext);
    }
    ~Editing() { SceneManager::Release(); }
    Editing(const Editing&) = delete;
    Editing& operator=(const Editing&) = delete;

    EditingScene& Scene() const { return *m_pScene; }

private:
    EditingScene* m_pScene = nullptr;
};

std::string SavedLevel(const std::string& path)
{
    Editing editing(path);
    FileScene& scene = editing.Scene();
    rapidjson::Document document(rapidjson::kObjectType);
    JsonAllocator& allocator = document.GetAllocator();
    rapidjson::Value materials(rapidjson::kObjectType);
    for (const MaterialEntry& entry : scene.GetMaterials())
    {
        if (!entry.Editor)
            continue; // the built-in default, which no file holds
        rapidjson::Value object(rapidjson::kObjectType);
        JsonWriteUInt(entry.Id, "id", object, allocator);
        JsonWriteString(entry.Name, "name", object, allocator);
        JsonWriteString(entry.Type, "type", object, allocator);
        entry.Editor->Serialize(object, allocator);
        JsonWriteValue(object, std::to_string(entry.Id), materials, allocator);
    }
    JsonWriteValue(materials, "Materials", document, allocator);
    rapidjson::Value roots(rapidjson::kObjectType);
    for (GameObject* pRoot : scene.GetRoots())
        scene.SaveGameObject(roots, pRoot, allocator);
    JsonWriteValue(roots, "GameObjects", document, allocator);
    return JsonToString(document);
}

// A prefab file read as the scene reads its objects, ids as the file gives
// them, into a scene that holds the first level's materials (the ones the
// prefabs' models name) and is not loaded, so the objects attach at once;
// written as the prefab window saves one.
std::string SavedPrefab(const std::string& path, const TempFolder& temp)
{
    Editing editing(temp.File("none.json"));
    FileScene& scene = editing.Scene();
    rapidjson::Document level;
    EXPECT_TRUE(SceneDocument::Parse(SceneDocument::ReadFile(MaterialsLevel), level, WidenBytes(MaterialsLevel)));
    scene.LoadMaterials(level);
    rapidjson::Document prefab;
    EXPECT_TRUE(SceneDocument::Parse(SceneDocument::ReadFile(path), prefab, WidenBytes(path))) << path;
    const rapidjson::Value* pDescription = JsonFindMember(prefab, "GameObject");
    EXPECT_NE(pDescription, nullptr) << path;
    GameObject* pObject = pDescription ? scene.LoadGameObject(*pDescription, nullptr, false) : nullptr;
    PendingReferences::Drain();
    rapidjson::Document document(rapidjson::kObjectType);
    if (pObject)
        scene.SaveGameObject(document, pObject, document.GetAllocator());
    return JsonToString(document);
}

using Saver = std::string (*)(const std::string& path, const TempFolder& temp);

std::string SaveLevelFile(const std::string& path, const TempFolder&) { return SavedLevel(path); }
std::string SavePrefabFile(const std::string& path, const TempFolder& temp) { return SavedPrefab(path, temp); }

// Where two texts part, with some of each around it.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const std::size_t from = at < 80 ? 0 : at - 80;
    return "first difference at byte " + std::to_string(at) + "\n  expected: ..." + expected.substr(from, 160) +
           "\n  written:  ..." + actual.substr(from, 160);
}

// The text written once more, from a file of its own.
std::string SavedAgain(const std::string& text, Saver save, const TempFolder& temp)
{
    EXPECT_TRUE(temp.Write("again.json", text));
    return save(temp.File("again.json"), temp);
}

bool SameNumber(const rapidjson::Value& a, const rapidjson::Value& b)
{
    // Every number member is a float or a 32-bit integer of the component:
    // what matters is the value it holds, not the text the file spelt it in.
    if (a.IsInt64() && b.IsInt64())
        return static_cast<std::uint32_t>(a.GetInt64()) == static_cast<std::uint32_t>(b.GetInt64());
    return static_cast<float>(a.GetDouble()) == static_cast<float>(b.GetDouble());
}

// Every member of the file is in what was written, with the same value: the
// n-th member of a key in the file is the n-th member of that key written.
// Top-level entries and roots are matched in order, their names not read.
void ExpectKept(const rapidjson::Value& file, const rapidjson::Value& written, const std::string& where,
                bool byOrder = false)
{
    if (file.IsNumber() && written.IsNumber())
    {
        EXPECT_TRUE(SameNumber(file, written))
            << where << ": file " << JsonToString(file) << ", written " << JsonToString(written);
        return;
    }
    if (file.GetType() != written.GetType() && !(file.IsBool() && written.IsBool()))
    {
        ADD_FAILURE() << where << ": file " << JsonToString(file) << ", written " << JsonToString(written);
        return;
    }
    if (file.IsArray())
    {
        ASSERT_EQ(file.Size(), written.Size()) << where;
        for (rapidjson::SizeType i = 0; i < file.Size(); ++i)
            ExpectKept(file[i], written[i], where + "[" + std::to_string(i) + "]");
        return;
    }
    if (!file.IsObject())
    {
        EXPECT_TRUE(file == written) << where << ": file " << JsonToString(file) << ", written "
                                     << JsonToString(written);
        return;
    }
    std::map<std::string, int> seen;
    rapidjson::SizeType next = 0;
    for (auto member = file.MemberBegin(); member != file.MemberEnd(); ++member)
    {
        const std::string key(member->name.GetString(), member->name.GetStringLength());
        const rapidjson::Value* pWritten = nullptr;
        if (byOrder)
        {
            if (next < written.MemberCount())
                pWritten = &(written.MemberBegin() + next++)->value;
        }
        else
        {
            int skip = seen[key]++;
            for (auto it = written.MemberBegin(); it != written.MemberEnd() && !pWritten; ++it)
                if (key == it->name.GetString() && skip-- == 0)
                    pWritten = &it->value;
        }
        if (!pWritten)
        {
            ADD_FAILURE() << where << "." << key << " is not written";
            continue;
        }
        ExpectKept(member->value, *pWritten, where + "." + key,
                   where.empty() && (key == "Materials" || key == "GameObjects"));
    }
}

void ExpectRoundTrip(const std::string& path, Saver save)
{
    SCOPED_TRACE(path);
    const TempFolder temp;
    const std::string written = save(path, temp);
    const std::string again = SavedAgain(written, save, temp);
    EXPECT_EQ(written, again) << FirstDifference(written, again);

    rapidjson::Document file;
    rapidjson::Document back;
    ASSERT_TRUE(SceneDocument::Parse(SceneDocument::ReadFile(path), file, WidenBytes(path)));
    ASSERT_TRUE(SceneDocument::Parse(written, back, L"written"));
    ExpectKept(file, back, "");
}

void ExpectFrozenCopiesRewrittenAsThey(const std::string& folder, Saver save)
{
    const std::vector<std::string> frozen = JsonFiles(std::string(FrozenFolder) + "/" + folder);
    ASSERT_FALSE(frozen.empty()) << folder;
    for (const std::string& path : frozen)
    {
        SCOPED_TRACE(path);
        const TempFolder temp;
        const std::string text = SceneDocument::ReadFile(path);
        // The copies are the writer's text itself: no line end after it.
        const std::string written = save(path, temp);
        EXPECT_EQ(text, written) << FirstDifference(text, written);
    }
}
}

TEST_F(RoundTrip, EveryShippedLevelWritesWhatItReadsAndReadsWhatItWrites)
{
    const std::vector<std::string> levels = JsonFiles("Resources/Scenes");
    ASSERT_GE(levels.size(), 3u);
    for (const std::string& level : levels)
        ExpectRoundTrip(level, &SaveLevelFile);
}

TEST_F(RoundTrip, EveryShippedPrefabWritesWhatItReadsAndReadsWhatItWrites)
{
    const std::vector<std::string> prefabs = JsonFiles("Resources/Prefabs");
    ASSERT_FALSE(prefabs.empty());
    for (const std::string& prefab : prefabs)
        ExpectRoundTrip(prefab, &SavePrefabFile);
}

TEST_F(RoundTrip, FrozenWrittenLevelsAndPrefabsWriteTheSameBytes)
{
    ExpectFrozenCopiesRewrittenAsThey("Scenes", &SaveLevelFile);
    ExpectFrozenCopiesRewrittenAsThey("Prefabs", &SavePrefabFile);
}

// A level whose files are missing: a model's mesh, a collider's cooked mesh,
// prefabs, a material's texture, and a static body with locked axes (which
// a static actor refuses). Saved, it keeps every path and the locks as read,
// and the saved text saves the same again.
TEST_F(RoundTrip, WhatDidNotLoadIsWrittenAsItWasRead)
{
    const TempFolder temp;
    ASSERT_TRUE(temp.Write("level.json", R"({"Materials": {
        "3": {"id": 3, "name": "Lost", "type": "DiffuseMaterial", "DiffuseMap": "Resources/Textures/Lost.dds"}},
      "GameObjects": {
        "a": {"name": "Model", "Model": {"id": 1, "AssetFile": "Resources/Meshes/Lost.twm", "MaterialId": 3}},
        "b": {"name": "Body", "RigidBody": {"id": 2, "isStatic": true, "constraints": 40},
              "BoxCollider": {"id": 3, "boxSize": [1, 1, 1]}},
        "c": {"name": "Mesh", "RigidBody": {"id": 4, "isStatic": true},
              "MeshCollider": {"id": 5, "collPath": "Resources/Meshes/Lost.twpt"}},
        "d": {"name": "Spawns", "Prefab": {"id": 6, "Prefab": "Resources/Prefabs/Lost.json"},
              "EventSpawnPrefab": {"id": 7, "Prefab": "Resources/Prefabs/Lost.json"},
              "ColorModel": {"id": 8, "Model": 1, "NormalModel": "Resources/Meshes/Lost.twm",
                             "SpecialModel": "Resources/Meshes/Lost.twm"}}}})"));
    const std::string written = SavedLevel(temp.File("level.json"));
    rapidjson::Document back;
    ASSERT_TRUE(SceneDocument::Parse(written, back, L"written"));
    const rapidjson::Value& objects = back["GameObjects"];
    const auto member = [&](const char* name, const char* component, const char* key) -> std::string
    {
        const rapidjson::Value* pObject = nullptr;
        for (auto it = objects.MemberBegin(); it != objects.MemberEnd() && !pObject; ++it)
            if (const rapidjson::Value* pName = JsonFindMember(it->value, "name");
                pName && pName->IsString() && std::string(pName->GetString()) == name)
                pObject = &it->value;
        const rapidjson::Value* pComponent = pObject ? JsonFindMember(*pObject, component) : nullptr;
        const rapidjson::Value* pValue = pComponent ? JsonFindMember(*pComponent, key) : nullptr;
        if (!pValue)
            return "(absent)";
        return pValue->IsString() ? pValue->GetString() : JsonToString(*pValue);
    };
    EXPECT_EQ(member("Model", "Model", "AssetFile"), "Resources/Meshes/Lost.twm");
    EXPECT_EQ(member("Body", "RigidBody", "constraints"), "40");
    EXPECT_EQ(member("Mesh", "MeshCollider", "collPath"), "Resources/Meshes/Lost.twpt");
    EXPECT_EQ(member("Spawns", "Prefab", "Prefab"), "Resources/Prefabs/Lost.json");
    EXPECT_EQ(member("Spawns", "EventSpawnPrefab", "Prefab"), "Resources/Prefabs/Lost.json");
    EXPECT_EQ(member("Spawns", "ColorModel", "NormalModel"), "Resources/Meshes/Lost.twm");
    EXPECT_STREQ(back["Materials"]["3"]["DiffuseMap"].GetString(), "Resources/Textures/Lost.dds");
    // Every member as the file gave it, and the same bytes saved again.
    ExpectRoundTrip(temp.File("level.json"), &SaveLevelFile);
}

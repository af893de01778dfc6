#pragma once
// File scenes run without a window: no device, a counter stepped by hand,
// and two test component types with inspectors registered under "TestLink"
// and "TestCamera".
#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "game/editor/EditorBase.h"
#include "game/json/JsonHelpers.h"
#include "game/references/PointerReference.h"
#include "game/registry/TypeRegistration.h"
#include "game/scene/FileScene.h"
#include "main/RegisterGameTypes.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace filescenetest
{
inline std::int64_t g_Now = 0;
inline std::int64_t Now() { return g_Now; }

// A component with one reference, counting what happens to it.
class LinkComponent : public BaseComponent
{
public:
    ~LinkComponent() override { ++Destroyed(); }
    void Initialize(const SceneContext&) override { ++Initialized; }
    void PostInitialize(const SceneContext&) override
    {
        ++PostInitialized;
        TargetValidAtPost = Target.IsValid();
        TargetValueAtPost = TargetValidAtPost ? Target->Value : -1;
    }
    void Update(const SceneContext&) override { ++Updates; }
    static int& Destroyed()
    {
        static int count = 0;
        return count;
    }

    PointerReference<LinkComponent> Target;
    int Value = 7;
    int Initialized = 0;
    int PostInitialized = 0;
    int Updates = 0;
    bool TargetValidAtPost = false;
    int TargetValueAtPost = -1;
};

class LinkEditor final : public EditorBase<LinkComponent>
{
public:
    LinkEditor(const std::string& name, LinkComponent* pTarget) : EditorBase(name, pTarget) {}
    void DeserializeFields(const rapidjson::Value& object) override
    {
        JsonReadInt(GetTarget()->Value, "value", object);
        ReadReference(GetTarget()->Target, "target", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        JsonWriteInt(GetTarget()->Value, "value", object, allocator);
        GenericPointerRef::Serialize(GetTarget()->Target, "target", object, allocator);
    }
    void DrawContents() override {}
};

// "mainCamera": true makes the camera the scene's active one while reading.
class MainCameraEditor final : public EditorBase<CameraComponent>
{
public:
    MainCameraEditor(const std::string& name, CameraComponent* pTarget) : EditorBase(name, pTarget) {}
    void DeserializeFields(const rapidjson::Value& object) override
    {
        bool main = false;
        JsonReadBool(main, "mainCamera", object);
        if (main && GetScene())
            GetScene()->SetActiveCamera(GetTarget());
    }
    void DrawContents() override {}
};

// Stands in for the engine's transform inspector only where it is not
// registered: position, rotation (degrees about x, y, z) and scale.
class StandInTransformEditor final : public EditorBase<TransformComponent>
{
public:
    StandInTransformEditor(const std::string& name, TransformComponent* pTarget) : EditorBase(name, pTarget) {}
    void DeserializeFields(const rapidjson::Value& object) override
    {
        JsonReadFloat3(m_Position, "position", object);
        JsonReadFloat3(m_Scale, "scale", object);
        GetTarget()->Translate(m_Position);
        GetTarget()->Scale(m_Scale);
        GetTarget()->UpdateTransforms(true);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        JsonWriteFloat3(GetTarget()->GetPosition(), "position", object, allocator);
        JsonWriteFloat3(GetTarget()->GetScale(), "scale", object, allocator);
    }
    void DrawContents() override {}

private:
    XMFLOAT3 m_Position{0, 0, 0};
    XMFLOAT3 m_Scale{1, 1, 1};
};

// The game's types, then the tests' own.
inline void RegisterTestTypes()
{
    RegisterGameTypes();
    if (!EditorRegistry::Contains("Transform", EditorTarget::Component))
        EditorRegistry::Register(
            "Transform", EditorTarget::Component,
            &TypeRegistration::CreateEditor<TransformComponent, BaseComponent, StandInTransformEditor>);
    TypeRegistration::Component<LinkComponent, LinkEditor>("TestLink");
    TypeRegistration::Component<CameraComponent, MainCameraEditor>("TestCamera");
}

// One file scene in the scene manager, as the game starts it: read once at
// Initialize, and named pending so the first frame's switch asks for a reload.
class SceneRun
{
public:
    explicit SceneRun(const std::string& path, bool likeStartup = false)
    {
        RegisterTestTypes();
        m_pScene = new FileScene(L"FileScene", path);
        SceneManager* pManager = SceneManager::GetInstance();
        pManager->AddGameScene(m_pScene);
        pManager->Initialize(nullptr, nullptr, nullptr);
        // The first scene is active without a switch; like the game, name it
        // pending so the first frame's activation asks for a reload. Other
        // tests start from the one load with the timer running.
        if (likeStartup)
            pManager->SetActiveGameScene(L"FileScene");
        else
            m_pScene->GetSceneContext().pGameTime->Start();
    }
    ~SceneRun() { SceneManager::Release(); }
    SceneRun(const SceneRun&) = delete;
    SceneRun& operator=(const SceneRun&) = delete;

    FileScene& Scene() const { return *m_pScene; }

    // Frames of 16 ms unless told otherwise.
    void Frame(int count = 1, int milliseconds = 16)
    {
        for (int i = 0; i < count; ++i)
        {
            g_Now += milliseconds;
            SceneManager::GetInstance()->SwitchPendingScene();
            m_pScene->RootUpdate();
        }
    }

    GameObject* Root(const std::wstring& name) const
    {
        for (GameObject* pRoot : m_pScene->GetRoots())
            if (pRoot->GetName() == name)
                return pRoot;
        return nullptr;
    }

    std::vector<std::wstring> RootNames() const
    {
        std::vector<std::wstring> names;
        for (GameObject* pRoot : m_pScene->GetRoots())
            if (!pRoot->GetName().empty())
                names.push_back(pRoot->GetName());
        return names;
    }

private:
    const GameScene::TimerSourceOverride m_Timer{&Now, 1000};
    FileScene* m_pScene = nullptr;
};

// An object read the way a file is read, its inspectors kept in the scene's
// list (by key, for panel tests); an attached one is post-initialised.
struct ReadObject
{
    GameObject* pObject = nullptr;
    std::map<std::string, Editor*> inspectors;

    ReadObject(FileScene& scene, const std::string& json, float height = 0.0f, bool attach = true)
    {
        rapidjson::Document file;
        file.Parse(json.c_str());
        EXPECT_TRUE(file.IsObject()) << json;
        pObject = scene.CreateGameObject(false, "Read");
        if (file.IsObject())
        {
            const rapidjson::Value& members = file; // const iterators: one comparison operator
            for (auto it = members.MemberBegin(); it != members.MemberEnd(); ++it)
            {
                Editor* pInspector = scene.AddComponentByName(pObject, it->name.GetString());
                EXPECT_NE(pInspector, nullptr) << it->name.GetString();
                if (!pInspector)
                    continue;
                pInspector->Deserialize(it->value);
                inspectors[it->name.GetString()] = pInspector;
            }
        }
        pObject->GetTransform()->Translate(0.0f, height, 0.0f);
        if (attach)
        {
            scene.AddChild(pObject);
            pObject->RootPostInitialize(scene.GetSceneContext());
        }
    }

    template <typename T>
    T* Inspector(const std::string& key) const
    {
        return dynamic_cast<T*>(inspectors.at(key));
    }
};

// The object as the scene's writer puts it: {"GameObject": {...}}.
inline rapidjson::Document Written(FileScene& scene, GameObject* pObject)
{
    rapidjson::Document written(rapidjson::kObjectType);
    scene.SaveGameObject(written, pObject, written.GetAllocator());
    return written;
}

inline std::vector<LinkComponent*> Links(const GameObject* pObject)
{
    std::vector<LinkComponent*> links;
    for (BaseComponent* pComponent : pObject->GetComponents())
        if (auto* pLink = dynamic_cast<LinkComponent*>(pComponent))
            links.push_back(pLink);
    return links;
}
}

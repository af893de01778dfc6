#pragma once
// A component for test levels that runs the test's script once a frame, so
// a test can drive the real game loop (keys, quitting) from inside it.
#include "engine/app/SceneManager.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "game/editor/EditorBase.h"
#include "game/registry/TypeRegistration.h"
#include "game/scene/FileScene.h"
#include "platform/strings/WideString.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace gamescript
{
// The frame count survives reloads (the level's objects are made anew); a
// test resets it and sets Script before it runs the game.
class ScriptComponent final : public BaseComponent
{
public:
    static inline std::function<void(int)> Script;
    static inline int Frames = 0;
    void Update(const SceneContext&) override
    {
        if (Script)
            Script(++Frames);
    }
};

class ScriptEditor final : public EditorBase<ScriptComponent>
{
public:
    ScriptEditor(const std::string& name, ScriptComponent* pTarget) : EditorBase(name, pTarget) {}
    void DrawContents() override {}
};

// Levels name the component "TestScript".
inline void RegisterScript(std::function<void(int)> script)
{
    TypeRegistration::Component<ScriptComponent, ScriptEditor>("TestScript");
    ScriptComponent::Frames = 0;
    ScriptComponent::Script = std::move(script);
}

// The level a booted run starts on: its one object carries "TestBoot".
inline constexpr const char* BootLevel = "tests/data/scenes/boot.json";

// Hands a whole run to the script: in its first update the boot level's
// component gives the scene an unnamed object carrying the script (the file
// scene keeps unnamed roots through every level change) and asks for the
// first real level, which loads by the game's own rules.
class BootComponent final : public BaseComponent
{
public:
    static inline std::string FirstLevel;
    static inline bool Booted = false;
    void Update(const SceneContext&) override;
};

class BootEditor final : public EditorBase<BootComponent>
{
public:
    BootEditor(const std::string& name, BootComponent* pTarget) : EditorBase(name, pTarget) {}
    void DrawContents() override {}
};

inline void RegisterBootScript(std::string firstLevel, std::function<void(int)> script)
{
    RegisterScript(std::move(script));
    TypeRegistration::Component<BootComponent, BootEditor>("TestBoot");
    BootComponent::FirstLevel = std::move(firstLevel);
    BootComponent::Booted = false;
}

inline FileScene* ActiveFileScene() { return dynamic_cast<FileScene*>(SceneManager::GetInstance()->GetActiveScene()); }

inline const GameObject* FindRoot(const GameScene& scene, const std::wstring& name)
{
    for (GameObject* pRoot : scene.GetRoots())
        if (pRoot->GetName() == name)
            return pRoot;
    return nullptr;
}

inline void BootComponent::Update(const SceneContext&)
{
    if (Booted)
        return;
    Booted = true;
    FileScene* pScene = ActiveFileScene();
    auto* pDriver = new GameObject();
    pDriver->AddComponent(new ScriptComponent);
    pScene->AddChild(pDriver);
    pScene->RequestLoadScene(WidenBytes(FirstLevel));
}

// Writes a copy of a level into the folder, named name, with one more root
// object before the level's own: "Probe" with the given component (the
// script); false when the level cannot be read, has no "GameObjects" member,
// or the copy cannot be written.
inline bool WriteLevelWithScript(const std::string& level, const TempFolder& folder, const std::string& name,
                                 const std::string& component = "TestScript")
{
    std::ifstream in(level, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    const std::string objects = "\"GameObjects\": {";
    const std::size_t at = content.find(objects);
    if (!in || at == std::string::npos)
        return false;
    content.insert(at + objects.size(), R"("probe": {"name": "Probe", ")" + component + R"(": {}},)");
    return folder.Write(name, content);
}
}

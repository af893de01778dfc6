#pragma once
// Generated levels of real objects and the real game hosting them, for the
// scene benchmarks. A level holds N boxes as the game's levels have them:
// a transform, a model, a rigid body and a box collider on every box; half
// of them static colour platforms with a ColorModel (a reference to their
// model), half dynamic crates; besides them the game state, a camera with
// its listener, and a ground. BenchHost starts the real game (window,
// device, content, effects, scene) on a level of its own and hands back the
// file scene after the first frame; the caller then loads levels and runs
// frames itself.
#include "engine/app/SceneManager.h"
#include "engine/scene/BaseComponent.h"
#include "game/editor/EditorBase.h"
#include "game/registry/TypeRegistration.h"
#include "game/scene/FileScene.h"
#include "main/MainGame.h"
#include "platform/window/WindowSystem.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench
{
// Ends the first frame's loop: the host goes on with the game set up.
class QuitProbe final : public BaseComponent
{
public:
    void Update(const SceneContext&) override { PostQuitMessage(0); }
};

class QuitProbeEditor final : public EditorBase<QuitProbe>
{
public:
    QuitProbeEditor(const std::string& name, QuitProbe* pTarget) : EditorBase(name, pTarget) {}
    void DrawContents() override {}
};

// A folder of the run's own under /tmp; removed with its files at the end.
class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/tarnwick-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        m_Path = pattern;
    }
    ~TempFolder() { std::system(("rm -rf '" + m_Path + "'").c_str()); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

struct LevelOptions
{
    int Boxes = 0;
    bool Physics = true;     // rigid bodies and colliders on the boxes
    bool ColorModels = true; // the platforms' ColorModel
    bool Probe = false;      // the object that ends the first frame
    float Spacing = 1.6f;    // grid step of the boxes
};

// One box of a generated level, as the level file states it.
struct BoxSpec
{
    int Id = 0; // the model's id; body, collider and colour model follow
    float X = 0, Y = 0, Z = 0;
    int Yaw = 0;           // degrees
    bool Platform = false; // static, wide and flat; else a dynamic crate
    bool Red = false;
    int Group = 1; // collision group bit
};

inline std::vector<BoxSpec> BoxSpecs(const LevelOptions& options)
{
    std::vector<BoxSpec> boxes;
    int side = 1;
    while (side * side < options.Boxes)
        ++side;
    for (int i = 0; i < options.Boxes; ++i)
    {
        BoxSpec box;
        box.Id = 1000 + i * 10;
        box.Platform = i % 2 == 0;
        box.Red = i % 4 == 0;
        box.X = (i % side - side / 2) * options.Spacing;
        box.Z = (i / side - side / 2) * options.Spacing;
        box.Y = box.Platform ? 0.25f : 1.5f + (i % 3) * 0.2f;
        box.Yaw = (i * 7) % 90;
        box.Group = box.Platform ? (box.Red ? 2 : 4) : 1;
        boxes.push_back(box);
    }
    return boxes;
}

inline std::string BoxLevelText(const LevelOptions& options)
{
    std::string text = R"({"Materials": {
  "blueSolid": {"id": 1, "name": "BlueSolid", "type": "DiffuseMaterial", "DiffuseMap": "Resources/Textures/Blue_Solid.dds"},
  "blueGhost": {"id": 2, "name": "BlueGhost", "type": "DiffuseMaterial", "DiffuseMap": "Resources/Textures/Blue_Ghost.dds"},
  "redSolid": {"id": 3, "name": "RedSolid", "type": "DiffuseMaterial", "DiffuseMap": "Resources/Textures/Red_Solid.dds"},
  "redGhost": {"id": 4, "name": "RedGhost", "type": "DiffuseMaterial", "DiffuseMap": "Resources/Textures/Red_Ghost.dds"}},
"GameObjects": {
  "state": {"name": "GameState", "GameState": {"id": 2, "Lives": 3}},
  "cam": {"name": "MainCamera", "Transform": {"position": [0, 60, -90], "rotation": [35, 0, 0]},
          "Camera": {"id": 1}, "AudioListener": {"id": 3}},
)";
    if (options.Probe)
        text += R"(  "probe": {"name": "Probe", "BenchProbe": {}},
)";
    text += R"(  "ground": {"name": "Ground", "Transform": {"position": [0, -0.5, 0], "scale": [400, 1, 400]},
             "Model": {"id": 10, "AssetFile": "Resources/Meshes/Cube.twm", "MaterialId": 0})";
    if (options.Physics)
        text += R"(,
             "RigidBody": {"id": 11, "isStatic": true, "collisionGroup": 7},
             "BoxCollider": {"id": 12, "boxSize": [400, 1, 400]})";
    text += "}";
    for (const BoxSpec& box : BoxSpecs(options))
    {
        const int id = box.Id;
        const int i = (id - 1000) / 10;
        const bool platform = box.Platform;
        const bool red = box.Red;
        char object[1024];
        std::snprintf(object, sizeof object,
                      R"(,
  "box%d": {"name": "Box%d", "Transform": {"position": [%.2f, %.2f, %.2f], "rotation": [0, %d, 0], "scale": [%s]},
    "Model": {"id": %d, "AssetFile": "Resources/Meshes/Cube.twm", "MaterialId": %d})",
                      i, i, box.X, box.Y, box.Z, box.Yaw, platform ? "1.5, 0.5, 1.5" : "1, 1, 1", id, red ? 3 : 1);
        text += object;
        if (options.Physics)
        {
            std::snprintf(object, sizeof object, R"(,
    "RigidBody": {"id": %d, "isStatic": %s, "collisionGroup": %d},
    "BoxCollider": {"id": %d, "boxSize": [%s]})",
                          id + 1, platform ? "true" : "false", box.Group, id + 2,
                          platform ? "1.5, 0.5, 1.5" : "1, 1, 1");
            text += object;
        }
        if (platform && options.ColorModels)
        {
            std::snprintf(object, sizeof object, R"(,
    "ColorModel": {"id": %d, "Model": %d, "NormalModel": "Resources/Meshes/Cube.twm",
                   "SpecialModel": "Resources/Meshes/Cube.twm", "NormalMaterial": %d, "SpecialMaterial": %d, "IsRed": %s})",
                          id + 3, id, red ? 3 : 1, red ? 4 : 2, red ? "true" : "false");
            text += object;
        }
        text += "}";
    }
    text += "\n}}\n";
    return text;
}

inline std::string WriteBoxLevel(const TempFolder& folder, const std::string& name, const LevelOptions& options)
{
    const std::string path = folder.Path() + "/" + name + ".json";
    WriteFile(path, BoxLevelText(options));
    return path;
}

// The real game, set up on an empty level and stopped after its first frame.
class BenchHost
{
public:
    explicit BenchHost(const TempFolder& folder)
    {
        // Without a display the window system draws offscreen.
        if (!std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        TypeRegistration::Component<QuitProbe, QuitProbeEditor>("BenchProbe");
        LevelOptions options;
        options.Probe = true;
        const std::string start = WriteBoxLevel(folder, "start", options);
        m_pGame = std::make_unique<MainGame>(start);
        if (m_pGame->Run(nullptr) != 0 || !Scene())
            throw std::runtime_error("the game did not start");
        // The first frame's activation asked for the level again; that
        // reload must be over before the caller loads levels of its own.
        for (int i = 0; i < 40 && Scene()->IsReloadRequested(); ++i)
            m_pGame->GameLoop();
    }

    MainGame& Game() { return *m_pGame; }
    static FileScene* Scene() { return dynamic_cast<FileScene*>(SceneManager::GetInstance()->GetActiveScene()); }

private:
    std::unique_ptr<MainGame> m_pGame;
};
}

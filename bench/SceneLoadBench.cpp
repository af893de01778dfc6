// Loading a level of 10,000 real boxes (transform, model, rigid body, box
// collider; half of them with a ColorModel and its reference) in the real
// game, against a floor of what any program must do for it: rapidjson
// reading and parsing the same file with the flags the scene reader uses,
// plus plain Bullet creating the same bodies (the same box shapes shared per
// size as the layer shares them, default motion states, the level's poses,
// masses and collision groups) and inserting them one by one into a world
// set up like the layer's. The floor's two parts are printed as sides of
// their own. Each load run unloads the previous level first (not timed in
// the ratio; printed on its own); each floor run makes its world first and
// destroys it after (not timed).
// Goal: the load within 1.3x the floor.
//
//   build/tests/bench/bench_file_scene [--rounds N] [--sizes 1000,10000] [--quick]
// (under a display, or offscreen when DISPLAY is unset)
#include "bench/BenchLevel.h"
#include "bench/BenchSides.h"
#include "engine/core/Logger.h"
#include "game/json/RapidJson.h"
#include "game/scene/SceneDocument.h"
#include "platform/strings/WideString.h"

#include <btBulletDynamicsCommon.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
void IgnoreBox(const std::wstring&, const std::wstring&) {}

// Plain Bullet making and inserting the level's bodies: the ground, then the
// boxes in file order. Sizes as the level file states them (full lengths).
class RawBodies
{
public:
    RawBodies() : m_Dispatcher(&m_Configuration), m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration) {}
    ~RawBodies()
    {
        for (auto& pBody : m_Bodies)
            m_World.removeRigidBody(pBody.get());
    }
    RawBodies(const RawBodies&) = delete;
    RawBodies& operator=(const RawBodies&) = delete;

    void Add(const std::vector<bench::BoxSpec>& boxes)
    {
        m_Bodies.reserve(boxes.size() + 1);
        m_States.reserve(boxes.size() + 1);
        Add(m_Ground, 0.0f, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), 7);
        for (const bench::BoxSpec& box : boxes)
            Add(box.Platform ? m_Platform : m_Crate, box.Platform ? 0.0f : 1.0f,
                btTransform(btQuaternion(btRadians(static_cast<btScalar>(box.Yaw)), 0, 0),
                            btVector3(box.X, box.Y, box.Z)),
                box.Group);
    }

private:
    void Add(btBoxShape& shape, float mass, const btTransform& pose, int group)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape.calculateLocalInertia(mass, inertia);
        m_States.push_back(std::make_unique<btDefaultMotionState>(pose));
        btRigidBody::btRigidBodyConstructionInfo info(mass, m_States.back().get(), &shape, inertia);
        info.m_linearDamping = 0.0f;
        info.m_angularDamping = 0.05f;
        m_Bodies.push_back(std::make_unique<btRigidBody>(info));
        m_World.addRigidBody(m_Bodies.back().get(), group, -1);
    }

    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btDiscreteDynamicsWorld m_World;
    btBoxShape m_Ground{btVector3(200, 0.5f, 200)};
    btBoxShape m_Platform{btVector3(0.75f, 0.25f, 0.75f)};
    btBoxShape m_Crate{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btDefaultMotionState>> m_States;
    std::vector<std::unique_ptr<btRigidBody>> m_Bodies;
};

// The file read and parsed as the scene reader does it.
void Parse(const std::string& path, bench::Stopwatch& watch)
{
    watch.Start();
    const std::string text = SceneDocument::ReadFile(path);
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    watch.Stop();
    if (!document.IsObject())
        std::printf("the level does not parse\n");
}

void CreateBodies(const std::vector<bench::BoxSpec>& boxes, bench::Stopwatch& watch)
{
    RawBodies bodies;
    watch.Start();
    bodies.Add(boxes);
    watch.Stop();
}

void CompareLoad(bench::BenchHost& host, const std::string& path, const std::vector<bench::BoxSpec>& specs, int rounds)
{
    const int boxes = static_cast<int>(specs.size());
    FileScene* pScene = bench::BenchHost::Scene();
    bench::Comparison comparison("scene load, " + std::to_string(boxes) + " boxes", rounds);
    std::vector<double> unloads; // ms, the untimed unload before each load
    comparison.Side("load (file scene)",
                    [&](bench::Stopwatch& watch)
                    {
                        const bench::Times before = bench::Now();
                        pScene->Unload();
                        unloads.push_back(1000.0 * (bench::Now().Wall - before.Wall));
                        watch.Start();
                        pScene->LoadSceneNow(WidenBytes(path));
                        watch.Stop();
                    });
    comparison.Side("read + rapidjson parse", [&](bench::Stopwatch& watch) { Parse(path, watch); });
    comparison.Side("raw Bullet create + insert", [&](bench::Stopwatch& watch) { CreateBodies(specs, watch); });
    comparison.Side("floor: parse + raw Bullet",
                    [&](bench::Stopwatch& watch)
                    {
                        Parse(path, watch);
                        CreateBodies(specs, watch);
                    });
    comparison.Run();
    comparison.Print();
    std::printf("  roots after the last load: %zu\n", pScene->GetRoots().size());
    // Its cost per box stays flat from size to size (no pass over the roots
    // per root).
    unloads.erase(unloads.begin()); // the first unloads the start level
    std::printf("  unload before each load: min %.3f ms, median %.3f ms (%.3f us per box)\n", bench::Min(unloads),
                bench::Median(unloads), 1000.0 * bench::Median(unloads) / boxes);
    pScene->Unload();
}
}

int main(int argc, char** argv)
{
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&IgnoreBox);
    const bool quick = bench::Quick(argc, argv);
    const int rounds = bench::Rounds(argc, argv, quick ? 2 : 9);
    {
        bench::TempFolder folder;
        bench::BenchHost host(folder);
        for (int boxes : bench::Sizes(argc, argv, {1000, 10000}, 1000))
        {
            bench::LevelOptions options;
            options.Boxes = boxes;
            CompareLoad(host, bench::WriteBoxLevel(folder, "boxes" + std::to_string(boxes), options),
                        bench::BoxSpecs(options), rounds);
        }
    }
    Logger::Release();
    return 0;
}
